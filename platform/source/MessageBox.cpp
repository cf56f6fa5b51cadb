#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>

namespace platform {

namespace {

std::optional<bool> printOnlyOverride;

bool PrintsOnly()
{
    if (printOnlyOverride)
        return *printOnlyOverride;
    const char* mode = std::getenv("TESSARIL_MESSAGEBOX");
    if (mode && std::string_view(mode) == "stdout")
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x11 && *x11) && !(wayland && *wayland);
}

void Print(const std::string& text, const std::string& caption)
{
    std::cout << caption << ": " << text << std::endl;
}

} // namespace

void ShowMessageBox(const std::string& text, const std::string& caption)
{
    if (PrintsOnly() ||
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr) != 0)
        Print(text, caption);
}

void SetMessageBoxPrintsOnly(bool printOnly)
{
    printOnlyOverride = printOnly;
}

} // namespace platform
