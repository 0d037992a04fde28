#pragma once

#include <functional>

namespace bands {

class Document;

// Sends a complete document to a printer; `showPrintDialog` asks the person first. False when the
// person cancelled.
using PrintRoutine = std::function<bool(const Document&, bool showPrintDialog)>;

// Prints the pages of a complete document on the printer, after the print dialog when `showPrintDialog`;
// false when the user cancelled the dialog.
bool printDocument(const Document& document, bool showPrintDialog);

} // namespace bands
