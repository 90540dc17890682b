#pragma once
class FakeBackend;

// The demo store's dine-in tables on "/store-table-operations/": a POST without "create" (or with
// "create" false) lists them, only the active ones when the query asks for "is_active" true.
// A POST with "create" true adds a table (answering 201) and a PUT changes one; both refuse a
// missing number, seats below 1 and a number another table has. The tables are kept for as long
// as the demo back-end runs.
void installDemoTables(FakeBackend &backend);
