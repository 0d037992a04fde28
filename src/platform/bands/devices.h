#pragma once

namespace bands {

class Document;

// Prints the pages of a complete document on the printer, after the print dialog when `showPrintDialog`;
// false when the user cancelled the dialog.
bool printDocument(const Document& document, bool showPrintDialog);

} // namespace bands
