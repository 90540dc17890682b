#pragma once
#include "ui/navigation/screen.h"

// Where a failed authentication sends the user: the product's name, "Create
// Account" and "Login". Showing it allows the next redirect to sign-in.
class AuthLandingScreen : public Screen
{
    Q_OBJECT
public:
    explicit AuthLandingScreen(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};
