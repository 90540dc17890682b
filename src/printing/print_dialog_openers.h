#pragma once

// Registers the printing dialogs with PrintDialogService at start-up, so the counter and the order
// pages open them without including them.
namespace PrintDialogOpeners {
void registerOpeners();
} // namespace PrintDialogOpeners
