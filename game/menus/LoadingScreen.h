// The loading screen that hides a long step (a scene load, the texture
// preload): one presented frame of a background and a "loading" picture under
// their own camera, in an emptied world.
#pragma once

#include <functional>

namespace KV {
class WorldCore;
}

namespace LoadingScreen {

inline constexpr const char* kBackground = "Resources\\Textures\\Background\\MainMenuBackground.png";
inline constexpr const char* kPicture = "Resources\\UI\\Loading.png";
// The picture's centre in the 1920 x 1080 view: in the lower right corner, as
// far from the right edge as from the bottom one (its size is the picture's own).
inline constexpr float kPictureX = 643.0f;
inline constexpr float kPictureY = -450.0f;

// Clears the world, presents the loading screen once (without the cursor, and
// without the overworld's map, which waits for its scene to be loaded), sets
// the time scale to 1, runs `work` and takes the screen's entities away again.
void ShowWhile(KV::WorldCore& world, const std::function<void()>& work);

} // namespace LoadingScreen
