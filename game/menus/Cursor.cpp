/*
 * Fills the cursor's fixed-size path field, cutting a path that does not fit.
 */
#include "game/menus/Cursor.h"

#include "kv/core/BoundedCopy.h"

void Cursor::SetTexture(std::string_view texture)
{
    KV::CopyBounded(Texture, texture);
}
