#pragma once
#include "core/version_check_service.h"
#include <QWidget>
#include <qcoro/qcorotask.h>

// The desktop update check's dialog: forced ("Update Required", cannot be
// dismissed) or optional ("Update Available", closed by "Later", a tap outside
// or Escape). "Download Update" opens the download page and leaves it open.
class UpdateDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 420;

    explicit UpdateDialog(UpdateDialogRequest request, QWidget *parent = nullptr);
    const UpdateDialogRequest &request() const { return m_request; }

    // Shows it over the frame of `context` and completes when it is closed.
    static QCoro::Task<> present(QWidget *context, UpdateDialogRequest request);
    // Makes the desktop update check show this dialog.
    static void install();

Q_SIGNALS:
    void laterClicked();

private:
    UpdateDialogRequest m_request;
};
