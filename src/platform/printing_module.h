#pragma once
#include "platform/system_printing.h"
#include <QObject>
#include <memory>

// The computer's printing service on Qt Print Support and CUPS, in the plugin dormek-printing
// (platform/plugin_modules.h); SystemPrinting::instance() loads it when printing is first asked.
class PrintingModule
{
public:
    static constexpr const char *kPluginName = "dormek-printing";

    virtual ~PrintingModule() = default;
    virtual std::shared_ptr<SystemPrinting> create() = 0;
};

#define DORMEK_PRINTING_MODULE_IID "in.dormek.PrintingModule/1"
Q_DECLARE_INTERFACE(PrintingModule, DORMEK_PRINTING_MODULE_IID)
