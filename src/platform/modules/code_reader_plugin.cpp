// The plugin dormek-codes: barcodes and QR codes read by zxing-cpp (all formats it knows), loaded
// when the first picture is read.
#include "platform/code_reader_module.h"
#include <QImage>
#include <QtPlugin>
#include <ZXing/ReadBarcode.h>

// Reduces a picture to grey levels, lets zxing-cpp search it thoroughly and in rotated positions,
// and returns one entry for each result.
class CodeReaderPlugin : public QObject, public CodeReaderModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DORMEK_CODE_READER_MODULE_IID)
    Q_INTERFACES(CodeReaderModule)

public:
    CodeDetection decode(const QImage &image) override
    {
        CodeDetection detection;
        const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
        // The view borrows the pixels, so the grey image must outlive it. Rows are padded to four
        // bytes: 101 pixels take 104, hence the explicit row length.
        const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                    int(gray.bytesPerLine()));
        ZXing::DecodeHints hints;
        hints.setTryHarder(true);
        hints.setTryRotate(true);
        for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
            ScannedCode code;
            if (result.isValid() && !result.text().empty())
                code.rawValue = QString::fromStdWString(result.text());
            // A result without valid text is still added, with rawValue left unset.
            detection.codes.append(code);
        }
        return detection;
    }
};

#include "code_reader_plugin.moc"
