#pragma once
#include "gst/gst_ledger_records.h"

class QVBoxLayout;

// The GST ledger's party-wise report: two totals over the parties, as a table when wide, else as cards.
namespace GstPartyPane {

// Lays the report out into an empty layout.
void fill(QVBoxLayout *layoutInto, const Gst::PartyWiseReportData &data, bool wide);

} // namespace GstPartyPane
