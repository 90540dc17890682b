#pragma once
#include "gst/gst_ledger_records.h"
#include "ui/kit/tone.h"

class QVBoxLayout;

// The GST ledger's summary tab: input and output GST, the net liability and the HSN summary.
namespace GstSummaryPane {

// The colour of the net liability section: green at 0 or more (unparsable counts as 0), red below.
Kit::Tone netColour(const Gst::NetLiabilityData &net);
// Lays the summary out into an empty layout.
void fill(QVBoxLayout *layoutInto, const Gst::GstSummaryData &data);

} // namespace GstSummaryPane
