#pragma once
#include <QString>

// The counter's auto-print mode, the two copy counts and its own record of the paper width.
// Every call reads or writes the preference store; nothing is cached.
class PrintSettingsService
{
public:
    PrintSettingsService() = delete;

    static constexpr const char *kAutoPrintModeKey = "pos_auto_print_mode";
    static constexpr const char *kCopiesKitchenKey = "pos_print_copies_kitchen";
    static constexpr const char *kCopiesReceiptKey = "pos_print_copies_receipt";
    static constexpr const char *kPaperSizeKey = "pos_print_paper_size";

    // "always", "ask" or "never"; "ask" when nothing is stored.
    static QString getAutoPrintMode();
    static void setAutoPrintMode(const QString &mode);

    // Stored and shown only: what a print gives follows from its print type.
    static int getCopiesKitchen();
    static void setCopiesKitchen(int count);
    static int getCopiesReceipt();
    static void setCopiesReceipt(int count);

    static void setPaperSize(double widthInMm);
};
