/*
 * Builds the chat page of one order and keeps its list, status line and banner in step with the
 * shared ChatService. The constructor makes the widgets and starts initChat, which waits for the
 * service, takes over the store's id, has the history loaded through fetch and apply, and then
 * listens to the service's signals. Incoming messages and the store's replies are appended to the
 * same model. The header and reply bar are placed by hand in layoutBars, which has to run after a
 * change of size or banner. The destructor closes the service's connection.
 */
#include "chat/chat_screen.h"
#include "ui/kit/card_list.h"
#include "chat/chat_api.h"
#include "chat/chat_bubble_delegate.h"
#include "ui/theme/icons.h"
#include "chat/chat_message_list_model.h"
#include "chat/chat_service.h"
#include "core/spawn.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/kit/badge_look.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

Q_LOGGING_CATEGORY(lcChatScreen, "ChatScreen")

namespace {
constexpr int kHeaderHeight = 64;
constexpr int kComposerHeight = 68;
constexpr int kDotSize = 8;
const QString kSupportNotified = QStringLiteral("Support team notified!");

} // namespace

ChatScreen::ChatScreen(QString orderId, QWidget *parent) : Screen(parent), m_orderId(std::move(orderId))
{
    setObjectName(QStringLiteral("ChatScreen"));
    setTitle(QStringLiteral("Customer Chat"));

    // Title bar: back, title over the status line, the support button.
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("chatHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    Kit::asHeaderBar(m_header);
    auto *headerColumn = new QVBoxLayout(m_header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(0);
    auto *bar = new QWidget(m_header);
    bar->setFixedHeight(kHeaderHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 12, 4);
    auto *back = new Kit::BackButton(Kit::Stand::bar, bar);
    connect(back, &QToolButton::clicked, this, [this] { AppBar::leavePage(this); });
    row->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Customer Chat"), bar);
    title->setObjectName(QStringLiteral("chatTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    titles->addWidget(title);
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    m_statusDot = new QLabel(bar);
    m_statusDot->setObjectName(QStringLiteral("chatStatusDot"));
    m_statusDot->setFixedSize(kDotSize, kDotSize);
    statusRow->addWidget(m_statusDot);
    m_statusText = new QLabel(bar);
    m_statusText->setObjectName(QStringLiteral("chatStatus"));
    m_statusText->setFont(AppTheme::textStyle(AppTheme::TextStyle::LabelSmall));
    statusRow->addWidget(m_statusText);
    statusRow->addStretch();
    titles->addLayout(statusRow);
    row->addLayout(titles, 1);
    m_supportButton = Kit::iconButton(Icons::reportProblem, QStringLiteral("Call support"),
                                      QStringLiteral("supportButton"), bar, Kit::IconFrame::flat,
                                      Kit::Role::negative, 24);
    connect(m_supportButton, &QToolButton::clicked, this, [this] { spawn(callSupport()); });
    row->addWidget(m_supportButton);
    headerColumn->addWidget(bar);

    // Said plainly while the chat service cannot be reached.
    m_unreachable = new QLabel(m_header);
    m_unreachable->setObjectName(QStringLiteral("chatUnreachable"));
    m_unreachable->setWordWrap(true);
    m_unreachable->setContentsMargins(16, 8, 16, 8);
    m_unreachable->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
    Kit::asBadge(m_unreachable, AppTheme::Role::negative, Kit::BadgeGround::toned);
    // Hidden explicitly, because layoutBars asks isVisibleTo(m_header), which would otherwise be
    // true even before the screen is shown.
    m_unreachable->hide();
    headerColumn->addWidget(m_unreachable);

    // The messages.
    m_messages = new ChatMessageListModel(this);
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("chatMessageList"));
    m_view->setAccessibleName(QStringLiteral("Messages"));
    setUpCardList(m_view, Ground::quiet());
    // Bubbles differ in height with their text and the list's width, so rows are measured one by
    // one and laid out again after a resize.
    m_view->setUniformItemSizes(false);
    m_view->setResizeMode(QListView::Adjust);
    m_delegate = new ChatBubbleDelegate(m_view);
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(m_messages);
    setContent(m_view);

    // The reply bar.
    m_composer = new QWidget(this);
    m_composer->setObjectName(QStringLiteral("chatComposer"));
    m_composer->setAttribute(Qt::WA_StyledBackground);
    m_composer->setProperty("role", QStringLiteral("bottomBar"));
    auto *composerRow = new QHBoxLayout(m_composer);
    composerRow->setContentsMargins(12, 10, 12, 10);
    m_replyField = new QLineEdit(m_composer);
    m_replyField->setObjectName(QStringLiteral("chatReplyField"));
    m_replyField->setAccessibleName(QStringLiteral("Reply"));
    m_replyField->setPlaceholderText(QStringLiteral("Type a response..."));
    m_replyField->setMinimumHeight(40);
    Kit::asField(m_replyField);
    connect(m_replyField, &QLineEdit::returnPressed, this, &ChatScreen::sendMessage);
    composerRow->addWidget(m_replyField, 1);
    m_sendButton = Kit::roundButton(Kit::RoundKind::send, Kit::Stand::bar, QStringLiteral("Send"),
                                    QStringLiteral("chatSendButton"), m_composer);
    connect(m_sendButton, &QToolButton::clicked, this, &ChatScreen::sendMessage);
    composerRow->addWidget(m_sendButton);

    m_scroll = new QVariantAnimation(this);
    m_scroll->setDuration(int(kScrollDuration.count()));
    m_scroll->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_view->verticalScrollBar()->setValue(value.toInt()); });

    // A failed history load shows its reason and Retry above the list, which stays live.
    setBody(Body::OnFailure);

    setConnected(false);
    layoutBars();
    loadState()->expectLoad();
    // Stays last: a QCoro task runs at once up to its first real wait, so initChat may already use
    // the widgets made above.
    spawn(initChat());
}

ChatScreen::~ChatScreen()
{
    // Nothing the service says from here on reaches this screen.
    ChatService &service = ChatService::instance();
    // The order matters: service.disconnect() emits connectionChanged(false), which would
    // otherwise call setConnected on a screen being torn down.
    QObject::disconnect(&service, nullptr, this, nullptr);
    service.disconnect();
}

// Waits once, in service.connect(). The screen may be closed meanwhile, so self is checked before
// a member is touched again.
QCoro::Task<> ChatScreen::initChat()
{
    QPointer<ChatScreen> self(this);
    ChatService &service = ChatService::instance();
    const QString orderId = m_orderId;
    co_await service.connect(orderId);
    if (!self)
        co_return;
    // An empty id recognises nothing: the store's replies then carry "ME".
    const std::optional<QString> id = service.myUserId();
    m_myUserId = id && !id->isEmpty() ? id : std::nullopt;
    m_messages->setMyUserId(m_myUserId);
    qCDebug(lcChatScreen).noquote() << QStringLiteral("ChatScreen: My userId = ") + m_myUserId.value_or(QStringLiteral("null"));
    // Loading starts after the id is set, so the store's own messages in the history can be
    // recognised from the first paint.
    refresh();

    // Attached after connect(), so the connectionChanged(false) it emits when it closes an earlier
    // socket does not reach this screen. With this screen as context, the handlers end with it.
    connect(&service, &ChatService::messageReceived, this, &ChatScreen::onMessage);
    connect(&service, &ChatService::connectionChanged, this, &ChatScreen::setConnected);
    connect(&service, &ChatService::connectedAck, this, [this](const Json &payload) {
        // An id from the server replaces the one read from the token; an ack with no userId, or a
        // null one, leaves it as it was.
        if (payload.is_object() && payload.contains("userId") && !payload["userId"].is_null()) {
            m_myUserId = jsonText(payload["userId"]);
            m_messages->setMyUserId(m_myUserId);
        }
    });
    connect(&service, &ChatService::connectFailed, this, [this](const QString &) {
        showUnreachable(QStringLiteral("The chat service cannot be reached. Messages will appear here when it is "
                                       "back; trying again..."));
    });
    // Without a token connect() returns with no socket, so no connectFailed follows to raise the
    // banner.
    if (!service.isConnected() && !service.socketForTests())
        showUnreachable(QStringLiteral("The chat service cannot be reached: you are not signed in."));
}

QCoro::Task<Json> ChatScreen::fetch() { return ChatApi::orderChatHistory(m_orderId); }

void ChatScreen::apply(Json data)
{
    // A record that does not read fails the whole load: what is listed stays.
    QList<ChatMessage> history;
    // Read into a separate list first: fromJson may throw, and setData below moves data away.
    for (const Json &entry : data)
        history.append(ChatMessage::fromJson(entry));
    m_messages->replaceAll(std::move(history));
    setData(std::move(data));   // the list shows from here, so it can be scrolled
    scrollToBottom();
}

void ChatScreen::onMessage(const ChatMessage &message)
{
    // The store's own message coming back: it was added when it was sent.
    if (m_myUserId && message.senderId == *m_myUserId)
        return;
    m_messages->append(message);
    scrollToBottom();
}

void ChatScreen::sendMessage()
{
    // Blank text or a lost connection leaves the field as it is, so what was typed can be sent
    // later. "  ok " goes out as "ok".
    const QString text = m_replyField->text().trimmed();
    if (text.isEmpty() || !m_isConnected)
        return;
    ChatService::instance().sendMessage(m_orderId, text);
    ChatMessage mine;
    // With no known id the message carries "ME", which classifyBubble also takes for the store's
    // own. Its id and roomId stay empty.
    mine.senderId = m_myUserId.value_or(QStringLiteral("ME"));
    mine.senderRole = QStringLiteral("STORE");
    mine.content = text;
    mine.messageType = QStringLiteral("TEXT");
    mine.createdAt = QDateTime::currentDateTime();
    m_messages->append(mine);
    m_replyField->clear();
    scrollToBottom();
}

QCoro::Task<> ChatScreen::callSupport()
{
    // The request may outlast the page: orderId is the coroutine's own copy, and self tells
    // whether there is still a screen to show the message on.
    QPointer<ChatScreen> self(this);
    const QString orderId = m_orderId;
    (void)co_await ChatApi::createTicket(orderId);
    if (self)
        showSnackMessage(this, kSupportNotified, SnackKind::Plain, kSnackMessageDuration);
}

void ChatScreen::setConnected(bool connected)
{
    m_isConnected = connected;
    m_statusText->setText(connected ? QStringLiteral("Live Chat") : QStringLiteral("Connecting..."));
    Kit::ground(m_statusDot, Kit::Panel::round, connected ? Kit::Tone(Kit::Role::positive, Kit::Shade::light) : Kit::Tone(Hue::orange));
    // A connection takes the banner down, but losing one does not put it up: that is left to
    // connectFailed. The bars are laid out again because the header's height depends on the
    // banner.
    if (connected)
        m_unreachable->hide();
    layoutBars();
}

void ChatScreen::showUnreachable(const QString &text)
{
    if (m_isConnected)
        return;
    m_unreachable->setText(text);
    m_unreachable->show();
    layoutBars();
}

void ChatScreen::scrollToBottom()
{
    if (!m_view->isVisible())
        return;
    // The wait gives the view time to lay out the new row, so that maximum() counts it. The list
    // may be hidden in the meantime, hence the second check; if the screen is destroyed, the
    // timer's call is dropped.
    QTimer::singleShot(kScrollDelay, this, [this] {
        if (!m_view->isVisible())
            return;
        QScrollBar *bar = m_view->verticalScrollBar();
        // A second message during the 300 ms restarts the scroll from where the bar stands now,
        // say from 400 to a new end of 900.
        m_scroll->stop();
        m_scroll->setStartValue(bar->value());
        m_scroll->setEndValue(bar->maximum());
        m_scroll->start();
    });
}

void ChatScreen::layoutBars()
{
    // The wrapped text's height depends on the width. heightForWidth gives -1 when it has no
    // answer, which std::max below turns into 0.
    const int bannerHeight = m_unreachable->isVisibleTo(m_header) ? m_unreachable->heightForWidth(width()) : 0;
    const int headerHeight = kHeaderHeight + std::max(0, bannerHeight);
    // With a 36 px banner the header is 100 px high, so the content gets 100 px of margin above
    // and 68 below and lies between the bars.
    setContentsMargins(0, headerHeight, 0, kComposerHeight);
    m_header->setGeometry(0, 0, width(), headerHeight);
    m_composer->setGeometry(0, height() - kComposerHeight, width(), kComposerHeight);
    m_header->raise();
    m_composer->raise();
}

void ChatScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // No layout manages the bars, so every resize has to place them again.
    layoutBars();
}
