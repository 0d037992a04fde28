#pragma once

#include <QString>

#include <memory>

namespace bands {

class Document;
struct DisplayPage;

// Writes a document as a PDF file of its own making, a page at a time as the pages are made: one text
// object per page with a string per text (positioned by the fonts' own advances, as the layout measured
// them), TrueType fonts embedded as subsets with their Unicode maps so that the text can be searched and
// copied, images as compressed RGB. What only the end knows (the fonts' subsets, the page tree, the
// page count of "Página N de M" texts) is written by finish(). The file is replaced only once it has
// been written whole; an abandoned writer leaves an earlier file as it was. ReportError when it cannot
// be written.
class PdfFileWriter {
public:
    // `document` gives the fonts, styles and images of the pages; it must outlive the writer.
    PdfFileWriter(const Document& document, const QString& fileName);
    ~PdfFileWriter();
    PdfFileWriter(const PdfFileWriter&) = delete;
    PdfFileWriter& operator=(const PdfFileWriter&) = delete;

    // Pages come in order, from 0.
    void addPage(int index, const DisplayPage& page);
    // Writes the rest once the document is complete and puts the file in place.
    void finish();

private:
    class Output;
    std::unique_ptr<Output> m_output;
};

// Writes every page a document keeps, as PdfFileWriter does.
void writePdfFile(const Document& document, const QString& fileName);

} // namespace bands
