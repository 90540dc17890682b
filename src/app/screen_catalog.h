#pragma once

class ScreenRegistry;

// Fills the registry with every screen that is opened by name. An area whose
// screens are built replaces its placeholder lines with factories, e.g.
//   registry.registerScreen(ScreenNames::Sales, "Sales",
//       [](const ScreenArgs &a) { return new SalesScreen(a.storeId.value_or(QString())); });
void registerAppScreens(ScreenRegistry &registry);
