#pragma once

#include <QString>

namespace bands {

class Document;

// Writes a complete document as a PDF file of its own making: one text object per page with a string per
// text (positioned by the fonts' own advances, as the layout measured them), TrueType fonts embedded as
// subsets with their Unicode maps so that the text can be searched and copied, images as compressed RGB.
// The file is replaced only once it has been written whole; ReportError when it cannot be written.
void writePdfFile(const Document& document, const QString& fileName);

} // namespace bands
