#pragma once
#include "books/book_list_screen.h"
#include "books/books_api.h"
#include "core/readable_records.h"

// The store's account groups: nature, parent and number of accounts per group, and a dialog that
// creates a group. A group opens its detail for the working year.
class AccountGroupsScreen : public BookListScreen
{
    Q_OBJECT
public:
    AccountGroupsScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);

    QCoro::Task<> create() override;

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;

private:
    void openGroup(const Json &row);
};

namespace BooksRows {
// The store's group rows and account rows that can be shown, in the answer's order. An answer that
// cannot be read (no body, no JSON map, a status that is no number, a "response" that is null or no
// list) raises MalformedAnswer; a refusal (any status but 200) raises ApiRefusal with the answer's
// "message", else "Failed to load Account Groups" / "Failed to load accounts". A row that is not a
// record is skipped and counted.
QCoro::Task<ReadableRecords> groups(QString storeId);
QCoro::Task<ReadableRecords> accounts(QString storeId);
// A group or account row: an "id" that is a text or a number and a "name" that is a text.
bool isRecord(const Json &row);
} // namespace BooksRows

namespace BooksSaving {
// Runs a create of a form: none once created, else the refusal's words. A failed request raises
// (the form's write road judges it); the opener reloads its list when the form closed with true.
QCoro::Task<std::optional<QString>> create(QCoro::Task<ApiCall::WriteOutcome> saving);
} // namespace BooksSaving
