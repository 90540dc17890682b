#pragma once
#include "platform/code_scanner.h"
#include <QObject>

class QImage;

// The reader of barcodes and QR codes on zxing-cpp, in the plugin dormek-codes
// (platform/plugin_modules.h), loaded when the first picture is read.
class CodeReaderModule
{
public:
    static constexpr const char *kPluginName = "dormek-codes";

    virtual ~CodeReaderModule() = default;
    // Every code in the picture, in the order the decoder found them.
    virtual CodeDetection decode(const QImage &image) = 0;
};

#define DORMEK_CODE_READER_MODULE_IID "in.dormek.CodeReaderModule/1"
Q_DECLARE_INTERFACE(CodeReaderModule, DORMEK_CODE_READER_MODULE_IID)
