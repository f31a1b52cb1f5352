#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "lobby/forms.h"
#include "lobby/lobby.h"
#include "menu/forms.h"
#include "records/flight_order.h"

namespace vant {

namespace {

class FPlayers : public QWidget {
public:
    FPlayers() {
        setAttribute(Qt::WA_DeleteOnClose);
        auto* grid = new QGridLayout(this);
        Command1 = new QPushButton("Publish");
        Label1 = new QLabel("Max. Number of Players ");
        TnComMx = new QLineEdit();
        // The heading's words stand at the columns of the figures under them, in the list's font,
        // and start where the list's text starts: past its frame and its items' margin.
        Label2 = new QLabel(to_qt(player_list_heading()));
        List1 = new QListWidget();
        const QFont fixed = column_font_for(82);
        List1->setFont(fixed);
        Label2->setFont(fixed);
        Label2->setIndent(List1->frameWidth() + List1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List1) + 1);
        List1->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(82, 'M')));
        // A player's line fits the width; a waiting client's line (a long host name, the way out at
        // its end) goes on below rather than out of sight to the right.
        List1->setWordWrap(true);
        List1->setResizeMode(QListView::Adjust);
        List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        CReady = new QPushButton("Ready");
        CCancel = new QPushButton("Cancel");
        grid->addWidget(Command1, 0, 0);
        grid->addWidget(Label1, 0, 1);
        grid->addWidget(TnComMx, 0, 2);
        grid->addWidget(Label2, 1, 0, 1, 4, Qt::AlignLeft);
        grid->addWidget(List1, 2, 0, 1, 4);
        grid->addWidget(CReady, 3, 2);
        grid->addWidget(CCancel, 3, 3);
        Timer1 = new QTimer(this);
        Timer1->setInterval(3000);
        // The socket is polled: its datagrams are this form's arrival events.
        socket_timer = new QTimer(this);
        socket_timer->setInterval(50);
        lobby.changed = [this] { refresh(); };
        lobby.beep = [] { QApplication::beep(); };
        lobby.show_schedule = [] { open_schedule(true); };
        connect(Timer1, &QTimer::timeout, this, [this] { lobby.Timer1_Timer(); });
        connect(socket_timer, &QTimer::timeout, this, [this] { lobby.poll(); });
        connect(CReady, &QPushButton::clicked, this, [this] {
            // The launch waits a second for the players' datagrams, taking events meanwhile: a
            // second click then must find the button greyed.
            lobby.creadyEnabled = false;
            CReady->setEnabled(false);
            lobby.TnComMx = from_qt(TnComMx->text());
            lobby.CReady_Click();
            close();
        });
        connect(CCancel, &QPushButton::clicked, this, [this] { close(); });
        connect(Command1, &QPushButton::clicked, this, [this] { lobby.Command1_Click(); });
        connect(List1, &QListWidget::itemClicked, this, [this] {
            if (MiSesion == 0) return;
            setEnabled(false);
            open_schedule(true);
            setEnabled(true);
        });
    }

    void refresh() {
        if (!lobby.loaded) {
            // The lobby has ended (a client's launch on the host's READY): so has its window.
            QTimer::singleShot(0, this, [this] { close(); });
            return;
        }
        setWindowTitle(to_qt(lobby.caption));
        List1->clear();
        for (const std::string& line : lobby.List1) List1->addItem(to_qt(line));
        Command1->setText(to_qt(lobby.command1_caption));
        if (!TnComMx->hasFocus()) TnComMx->setText(to_qt(lobby.TnComMx));
        CReady->setEnabled(lobby.creadyEnabled);
        if (lobby.timer1_on && !Timer1->isActive()) Timer1->start();
        if (!lobby.timer1_on) Timer1->stop();
        const bool host = ModoRed == 1;
        Command1->setVisible(host);
        Label1->setVisible(host);
        TnComMx->setVisible(host);
        CReady->setVisible(host);
    }

    PlayersLobby lobby;
    QPushButton *Command1, *CReady, *CCancel;
    QLabel *Label1, *Label2;
    QLineEdit* TnComMx;
    QListWidget* List1;
    QTimer *Timer1, *socket_timer;

protected:
    void keyPressEvent(QKeyEvent* event) override { close_on_escape(*this, event); }
    void closeEvent(QCloseEvent* event) override {
        socket_timer->stop();
        Timer1->stop();
        lobby.changed = nullptr;
        lobby.Form_Unload();
        event->accept();
    }
};

}  // namespace

void open_players(const std::string& caption) {
    auto* form = new FPlayers();
    place_window(*form);
    form->show();
    form->socket_timer->start();
    if (!form->lobby.Form_Load(make_udp_port())) {
        form->close();
        return;
    }
    if (!caption.empty()) form->setWindowTitle(to_qt(caption));
    // The host's load asks about publishing in a box of the main window's, and the window
    // manager gives the focus back there: the pilot's keys (Esc) belong to the lobby.
    form->raise();
    form->activateWindow();
}

}  // namespace vant
