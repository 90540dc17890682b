#pragma once
class FakeBackend;

// The books in the demo store: one set of financial years behind both "/financial-years/" (the
// rows the menu and the accounting home read) and "/financial-year-operations/" (the filtered list
// and the creation of a year).
void installDemoBooks(FakeBackend &backend);
