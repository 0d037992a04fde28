#pragma once

#include <QIcon>

namespace forms {

// The pictures above the texts of the toolbar buttons, drawn by code so that every workstation shows
// the same ones. Each icon carries a normal and a disabled (greyed) image.
enum class Glyph { Exit, View, Print, Export, Send, Find, Details, Chart, Save, Folder };

QIcon toolbarGlyph(Glyph glyph);

} // namespace forms
