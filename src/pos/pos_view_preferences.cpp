/*
 * Loads the counter's customer workflow and guest session id into a PosCatalogue and writes its
 * layout settings back to the stored preferences. Loading sets both values on the catalogue before
 * it returns; just the optional callback waits for the event loop. The storing functions write
 * what they are handed and never ask the catalogue.
 */
#include "pos/pos_view_preferences.h"
#include "core/customer_workflow.h"
#include "core/preferences.h"
#include "pos/pos_catalogue.h"
#include <QPointer>
#include <QTimer>
#include <QUuid>

namespace PosViewPreferences {

void loadCustomerPreferences(PosCatalogue *catalogue, std::function<void(const QString &workflow)> afterFrame)
{
    const QString workflow = CustomerWorkflow::stored();
    const std::optional<QString> guestId = Preferences::maybeString(kGuestSessionId);
    const PosCounterState &state = catalogue->state();
    qCInfo(lcPosCatalogue).noquote() << QStringLiteral("Loading: val=%1 layout=%2 workflow=%3 options=%4 keyboard=%5")
                                            .arg(state.view.textOnlyMode ? "true" : "false", state.view.categoryLayout,
                                                 workflow, state.optionsLayout,
                                                 state.useOnscreenKeyboard ? "true" : "false");
    catalogue->setCustomerWorkflow(workflow);
    // An empty stored id counts as no id. In every other case the stored value is passed on as it
    // was read, even when absent.
    if (workflow == CustomerWorkflow::kAskAtCheckout && (!guestId || guestId->isEmpty())) {
        // The same id goes to the catalogue and to the preferences, so the next load finds it
        // instead of making another.
        const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces);
        catalogue->setGuestSessionId(fresh);
        Preferences::setString(kGuestSessionId, fresh);
    } else {
        catalogue->setGuestSessionId(guestId);
    }
    if (!afterFrame)
        return;
    QPointer<PosCatalogue> self(catalogue);
    // The workflow is read when the timer fires, not captured here, so a change made in between
    // reaches the callback.
    QTimer::singleShot(0, catalogue, [self, afterFrame = std::move(afterFrame)]() {
        if (self)
            afterFrame(self->state().customerWorkflow);
    });
}

void storeViewPreferences(const PosCounterState &state)
{
    namespace Keys = PosViewPreferenceKeys;
    Preferences::setString(Keys::kCategoryLayout, state.view.categoryLayout);
    Preferences::setDouble(Keys::kCategorySize, state.view.categorySize);
    Preferences::setDouble(Keys::kProductCardSize, state.view.productCardSize);
    Preferences::setBool(Keys::kTextOnlyMode, state.view.textOnlyMode);
    Preferences::setString(Keys::kOptionsLayout, state.optionsLayout);
    Preferences::setBool(Keys::kUseOnscreenKeyboard, state.useOnscreenKeyboard);
}

void storeOptionsLayout(const QString &optionsLayout)
{
    Preferences::setString(PosViewPreferenceKeys::kOptionsLayout, optionsLayout);
}

} // namespace PosViewPreferences
