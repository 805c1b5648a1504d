#pragma once

#include <filesystem>

#include "toolkit/Icon.h"
#include "toolkit/paint/Canvas.h"

namespace fw {

class TForm;

// Writes the canvas's pixels as an RGB PNG; throws std::runtime_error naming the file on failure.
void WritePng(const Canvas& canvas, const std::filesystem::path& file);
// Writes the icon as an RGBA PNG, its transparent pixels see-through.
void WritePng(const Icon& icon, const std::filesystem::path& file);
// Paints the form's whole client area off screen and writes it.
void SnapshotForm(const TForm& form, const std::filesystem::path& file, PixelScale scale = {});

}  // namespace fw
