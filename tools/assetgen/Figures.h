#pragma once
// Stylised side-view figures: a small skeleton posed by joint angles, dressed by
// a style (colours, head gear, weapon). Everything is drawn facing right; enemy
// sheets are mirrored when the cell is placed.
#include "Canvas.h"

namespace assetgen {

enum class HeadGear { Helmet, Hood, HornedHelm, KettleHat, BossHelm };
enum class Weapon { None, Sword, Axe, Crossbow, Staff, Lance, Spear };

struct Style {
    Color skin = Rgb(0xe8b88a);
    Color tunic;        // side colour
    Color tunicDark;
    Color armour = Rgb(0xc8d0da);
    Color trim = Rgb(0xe8c040);
    Color legs = Rgb(0x4a4036);
    Color boots = Rgb(0x3a2a1e);
    Color eyes = Rgb(0x1a1a1a);
    Color cape{};       // alpha 0: no cape
    HeadGear gear = HeadGear::Helmet;
    Weapon weapon = Weapon::Sword;
    bool shield = false;
    bool robe = false;  // a robe hides the legs
    bool quiver = false;
    float scale = 1.0f;
    float bulk = 1.0f;  // torso and limb thickness
};

// Angles in degrees. Limb angles are absolute, measured from straight down,
// positive turning forward (+x). lean is the torso from upright, positive forward.
struct Pose {
    float lean = 0, headTilt = 0;
    float thighF = 0, kneeF = 0, thighB = 0, kneeB = 0;
    float armF = 10, elbowF = 20, armB = -10, elbowB = 20;
    float weapon = 100;   // direction of the weapon in the front hand, from down
    float crouch = 0;     // pixels the hip drops (legs then bend by grounding)
    float fall = 0;       // whole-body rotation about the feet, negative = backwards
    float lift = 0;       // pixels above the ground (jumps)
    float shiftX = 0;     // pixels forward
    float robeFlare = 0;  // robe hem swing
    bool weaponInHand = true;
    bool mouthOpen = false;
    bool eyesClosed = false;
};

// Where the figure's hands and weapon tip ended up, for effects drawn on top.
struct Rig {
    Vec hip, neck, head, handF, handB, weaponTip, footF, footB;
};

// Draws the figure with its feet on groundY, hip above centreX.
Rig DrawHumanoid(Canvas& canvas, const Style& style, const Pose& pose, float centreX, float groundY);

struct HorsePose {
    float phase = 0;        // gait phase 0..1
    float stride = 0;       // 0 stand, 1 walk, 2 gallop
    float rear = 0;         // body pitch (degrees, + nose up)
    float fall = 0;         // roll onto its side (0..1)
    float headDip = 0;
    float breath = 0;
};

// The cavalry unit: horse and rider. Returns the rider's rig.
Rig DrawCavalry(Canvas& canvas, const Style& rider, const Pose& riderPose, const HorsePose& horse, float centreX,
                float groundY);

// Unit styles, side colours included.
Style PlayerWarriorStyle();
Style PlayerRangerStyle();
Style EnemyWarriorStyle();
Style EnemyCrossbowStyle();
Style NecromancerStyle();
Style CavalryStyle();
Style BossStyle();

}  // namespace assetgen
