#include "boleto/engine/slip_file.h"

#include "boleto/engine/errors.h"
#include "boleto/engine/model.h"

#include <QDir>
#include <QFile>

namespace boleto {

namespace {

// Characters of nosso número and document number that may enter a file name; anything else (path
// separators, "..", blanks) becomes "_", so the file always lands in the temporary folder.
QString fileNamePart(const std::string& texto) {
    QString result;
    for (const QChar c : QString::fromStdString(texto))
        result += (c.isLetterOrNumber() && c.unicode() < 128) || c == '-' ? c : QChar('_');
    return result;
}

} // namespace

QString reserveSlipFile(const TBolTitulo& titulo, const QDateTime& momento) {
    const QString base =
        QDir(QDir::tempPath())
            .filePath("Tit" + fileNamePart(titulo.NossoNumero) + fileNamePart(titulo.NumeroDocumento) +
                      momento.toString("ddMMyyyyhhmmsszzz"));
    for (int vez = 1;; ++vez) {
        const QString caminho = base + (vez == 1 ? QString() : QStringLiteral("-%1").arg(vez)) + ".pdf";
        QFile arquivo(caminho);
        if (arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return caminho;
        if (!arquivo.exists())
            throw Error("Não foi possível criar o arquivo " + caminho.toStdString());
    }
}

} // namespace boleto
