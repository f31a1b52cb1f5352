/*
 * Shows the on-line sessions window and runs its reads of the session list. Form_Load, used on
 * opening and on Refresh, disables the buttons and starts the timers; about a second later
 * Timer2_Timer connects, downloads, publishes the filtered list back and fills List1, while
 * Timer1_Timer counts the wait and reports failure. The handlers turn the selected row into an
 * index of Sesiones, then join or delete that session, show its aircraft or open the schedule
 * form. The window hides behind that form and comes back through show_sessions_again. open_dialog
 * holds the one instance until closeEvent clears it.
 */
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cerrno>

#include "lobby/forms.h"
#include "lobby/lobby.h"
#include "lobby/lobby_internal.h"
#include "menu/forms.h"
#include "menu/menu.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "records/aircraft_types.h"
#include "records/flight_order.h"
#include "records/glider_definitions.h"
#include "records/glider_table.h"
#include "records/pilot_lists.h"
#include "records/waits_and_messages.h"
#include "runtime/dates.h"
#include "runtime/paths.h"

namespace vant {

namespace {

std::string date_time_text(double days) { return format_date(days, "dd/mm/yyyy") + " " + format_date(days, "hh:mm:ss"); }

class FSessions;
FSessions* open_dialog = nullptr;   // the one sessions dialog while it is loaded

class FSessions : public QWidget {
public:
    FSessions() {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle("   On-line Sessions");
        auto* grid = new QGridLayout(this);
        const QFont fixed = column_font_for(85);
        List1 = new QListWidget();
        List1->setFont(fixed);
        List1->setStyleSheet("background: #c0c0c0");
        List1->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(85, 'M')));
        // The words start at columns 1, 14, 30, 51 and 58, where session_list_line writes its
        // fields; a change there has to be made here too.
        auto* Label2 = new QLabel("User         IP              Local Time           State  Communication");
        Label2->setFont(fixed);
        ListAux = new QListWidget();
        ListServers = new QListWidget();
        ListServers->setWordWrap(true);
        CConnect = new QPushButton("Connect");
        CAdd = new QPushButton("Add");
        CDelete = new QPushButton("Delete");
        CPlane = new QPushButton("Planes");
        auto* CRefresh = new QPushButton("Refresh");
        auto* CServers = new QPushButton("Servers");
        auto* CCancel = new QPushButton("Cancel");
        TLocalTime = new QLineEdit();
        TGMTTime = new QLineEdit();
        TLocalTime->setObjectName("TLocalTime");
        TGMTTime->setObjectName("TGMTTime");
        for (QLineEdit* time : {TLocalTime, TGMTTime}) {
            time->setReadOnly(true);
            fit_whole(*time, "00/00/0000 00:00:00");
        }
        Label4 = new QLabel();
        Label5 = new QLabel();
        grid->addWidget(Label2, 0, 0, 1, 7);
        grid->addWidget(List1, 1, 0, 1, 7);
        grid->addWidget(ListAux, 2, 0, 1, 3);
        grid->addWidget(ListServers, 2, 3, 1, 4);
        int c = 0;
        for (QPushButton* b : {CConnect, CAdd, CDelete, CPlane, CRefresh, CServers, CCancel}) grid->addWidget(b, 3, c++);
        grid->addWidget(new QLabel("Local Time"), 4, 0);
        grid->addWidget(TLocalTime, 4, 1, 1, 2);
        grid->addWidget(new QLabel("GMT Time"), 4, 3);
        grid->addWidget(TGMTTime, 4, 4, 1, 2);
        grid->addWidget(Label4, 5, 0, 1, 4);
        grid->addWidget(Label5, 5, 4, 1, 3);
        // Timer1 ticks the wait, Timer2 fires once to read the list, and time_timer polls the
        // clock query. Form_Load starts them, the last one only if the query could start.
        Timer1 = new QTimer(this);
        Timer1->setInterval(1000);
        Timer2 = new QTimer(this);
        Timer2->setInterval(1000);
        time_timer = new QTimer(this);
        time_timer->setInterval(100);
        // The two clocks run while the dialog is open, as the pilot compares them with the list.
        clock_timer = new QTimer(this);
        clock_timer->setInterval(250);
        connect(clock_timer, &QTimer::timeout, this, [this] { show_clocks(); });
        connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
        connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
        connect(time_timer, &QTimer::timeout, this, [this] { Winsock1_DataArrival(); });
        connect(CConnect, &QPushButton::clicked, this, [this] { CConnect_Click(); });
        connect(CDelete, &QPushButton::clicked, this, [this] { CDelete_Click(); });
        connect(CPlane, &QPushButton::clicked, this, [this] { CPlane_Click(); });
        connect(CAdd, &QPushButton::clicked, this, [this] {
            // Zero means none picked: the schedule form then falls back on MiSesion, and with that
            // also 0 it opens for a new record. The window is hidden, not closed, so that the form
            // can bring it back.
            SesionElegida = 0;
            hide_side_lists();
            hide();
            open_schedule(false);
        });
        connect(CRefresh, &QPushButton::clicked, this, [this] { CRefresh_Click(); });
        connect(CServers, &QPushButton::clicked, this, [this] {
            ListAux->hide();
            if (ListServers->isHidden()) {
                ListServers->clear();
                for (int i = 1; i <= NumServidores; ++i) ListServers->addItem(to_qt(Servidores[i]));
                // An empty panel would say nothing: without a server list it tells where one goes.
                if (NumServidores == 0) {
                    auto* none = new QListWidgetItem(to_qt(no_server_text()), ListServers);
                    none->setFlags(Qt::ItemIsEnabled);
                }
                ListServers->show();
            } else {
                ListServers->hide();
            }
        });
        connect(CCancel, &QPushButton::clicked, this, [this] { close(); });
        make_default(*CConnect);
        connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
        connect(List1, &QListWidget::currentRowChanged, this, [this] {
            // An open aircraft panel follows the selection. It is hidden first because
            // CPlane_Click toggles: with the panel showing, it would only close it.
            if (!ListAux->isHidden()) {
                hide_side_lists();
                CPlane_Click();
            }
        });
        connect(ListAux, &QListWidget::itemClicked, this,
                [](QListWidgetItem* item) { PlaneadorSesion = from_qt(item->text()); });
        connect(ListAux, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            PlaneadorSesion = from_qt(item->text());
            ListAux->hide();
        });
        connect(ListServers, &QListWidget::itemClicked, this, [this] { ListServers_Click(); });
        Form_Load();
    }

    // Row 0 shows Sesiones[1] and so on, the mapping selected() relies on. With no sessions the
    // list still has one row of text, so handlers test NumSesiones besides the row.
    void Pone_Qorb() {
        List1->clear();
        if (NumSesiones == 0) {
            List1->addItem("No session is published at present");
            return;
        }
        for (int32_t i = 1; i <= NumSesiones; ++i) List1->addItem(to_qt(session_list_line(Sesiones[i])));
    }

protected:
    // Esc is Cancel, Return Connect.
    void keyPressEvent(QKeyEvent* event) override {
        if (!press_default(*CConnect, event)) close_on_escape(*this, event);
    }
    void closeEvent(QCloseEvent* event) override {
        ftp_close();
        time_query.close();
        for (QTimer* t : {Timer1, Timer2, time_timer, clock_timer}) t->stop();
        // Cleared here because WA_DeleteOnClose deletes the window later: until then open_sessions
        // would otherwise raise a window that is going away.
        if (open_dialog == this) open_dialog = nullptr;
        if (lobby_hooks.set_menu_enabled_true) lobby_hooks.set_menu_enabled_true();
        // A join goes on in the players' lobby under the client's title; otherwise the role ends here.
        if (!joining_) set_menu_caption(kMenuCaption);
        if (RamaCarrera == "Join on-line" && lobby_hooks.show_main_menu) lobby_hooks.show_main_menu();
        event->accept();
    }

private:
    void hide_side_lists() {
        ListAux->hide();
        ListServers->hide();
    }
    int32_t selected() const { return List1->currentRow() + 1; }

    // Also run by Refresh, so it resets what an earlier read left: the wait count, the picked
    // session and the buttons, which stay disabled until Timer2_Timer has a usable list.
    void Form_Load() {
        SegundosEspera = 0;
        SesionElegida = 0;
        MiSesion = 0;
        hide_side_lists();
        for (QPushButton* b : {CConnect, CAdd, CDelete}) b->setEnabled(false);
        Lee_Servidores();
        Label4->setText(to_qt(ServidorFTP.empty() ? "no session server" : ServidorFTP));
        // After one success HoraValidada keeps later calls from asking again. Without a time
        // server or a started query the list is still read, but keep_session then applies fewer
        // age rules.
        if (HoraValidada) {
            Label5->setText("time validated");
        } else if (!ServidorHora.empty() && time_query.start(ServidorHora, PuertoHora)) {
            time_timer->start();
        }
        show_clocks();
        clock_timer->start();
        CPlane->setEnabled(RamaCarrera == "Join on-line");
        Timer2->start();
        Timer1->start();
    }

    void show_clocks() {
        TLocalTime->setText(to_qt(date_time_text(clock_source->now_days())));
        TGMTTime->setText(to_qt(date_time_text(Hora_GMT())));
    }

    void Winsock1_DataArrival() {
        // False with the query open means no reply yet, so the timer goes on; false with it closed
        // means there is nothing left to wait for.
        if (!time_query.poll()) {
            if (!time_query.open()) time_timer->stop();
            return;
        }
        // Stopped before the message box, whose event loop would otherwise let this handler run
        // again.
        time_timer->stop();
        if (Valida_Hora(time_query.reply, Hora_GMT(), daylight_saving_now())) {
            HoraValidada = true;
            Label5->setText("time validated");
        } else {
            message_box("check your computer time");
        }
    }

    // The first tick shows 59 seconds, the 60th shows 0 and the 61st gives up and stops both
    // timers. Timer2_Timer stops this timer when it has its own result to show.
    void Timer1_Timer() {
        ++SegundosEspera;
        List1->clear();
        if (SegundosEspera < 61) {
            List1->addItem(QString("waiting %1 secs to read online sessions").arg(60 - SegundosEspera));
            return;
        }
        Timer1->stop();
        Timer2->stop();
        List1->addItem("ERROR reading sessions file, impossible connection to server");
    }

    void Timer2_Timer() {
        List1->clear();
        // Emptied before the connection is tried, so after a failure the row handlers find no
        // session to act on.
        NumSesiones = 0;
        Timer2->stop();
        if (ServidorFTP.empty()) {
            Timer1->stop();
            List1->addItem(to_qt(no_server_text()));
            return;
        }
        if (std::string why; !ftp_connect(&why)) {
            Timer1->stop();
            const std::string said = "ERROR no connection available: " + unreachable_server_text(why);
            append_to_program_log(said);
            List1->addItem(to_qt(said));
            return;
        }
        const ListRead read = Lee_Sesiones_Online();
        // Timer1 is left running here: its next tick takes the count to 1001, past the limit, and
        // shows the error line.
        if (read == ListRead::Damaged) {
            SegundosEspera = 1000;
            return;
        }
        Timer1->stop();
        if (read == ListRead::TooLong) {
            List1->addItem(to_qt(too_many_sessions_text()));
            return;
        }
        if (read == ListRead::Failed) {
            List1->addItem("ERROR the session list could not be downloaded");
            return;
        }
        // Lee_Sesiones_Online has filtered the table, so this sends the list back without the
        // sessions keep_session dropped. With no list on the server there is nothing to send, and
        // the buttons are still enabled so that a first session can be added.
        if (read == ListRead::Complete) Publica_Sesiones_Online();
        Pone_Qorb();
        for (QPushButton* b : {CConnect, CDelete, CAdd}) b->setEnabled(true);
    }

    void CConnect_Click() {
        hide_side_lists();
        const int32_t k = selected();
        if (NumSesiones == 0 || k < 1 || k > NumSesiones) return;
        if (is_own_session(Sesiones[k])) {
            message_box("You are the host. Leave this dialog and select 'Host' option'");
            return;
        }
        const bool joined = JoinOnLine(k);
        // Set before close, since closeEvent reads it to decide whether the menu caption is put
        // back.
        joining_ = joined;
        close();
        if (joined) open_players("  request connection to " + ServidorSesion);
    }

    void CDelete_Click() {
        hide_side_lists();
        const int32_t k = selected();
        if (NumSesiones == 0 || k < 1 || k > NumSesiones) return;
        List1->setCursor(Qt::WaitCursor);
        const std::string message = delete_own_session(k);
        List1->unsetCursor();
        if (!message.empty()) {
            message_box(message);
            return;
        }
        Pone_Qorb();
    }

    // A toggle: a second click closes the panel. Opening it reads the session's pilot list and
    // offers each glider type named there once.
    void CPlane_Click() {
        ListServers->hide();
        if (NumSesiones == 0) return;
        if (!ListAux->isHidden()) {
            ListAux->hide();
            return;
        }
        const int32_t k = selected();
        if (k < 1 || k > NumSesiones) {
            message_box(" please select a session first");
            return;
        }
        const std::string list = Sesiones[k].Lista;
        if (list.empty()) return;
        // The roster name comes from the shared list: it opens a file only as a plain name.
        if (!plain_shared_name(list)) {
            message_box("No list of pilots found");
            return;
        }
        // read_pilot_list takes no argument, so the name goes through ListaPilotos, and NumGliders
        // starts at 0 so that a nonzero count shows something was read. The name stays there
        // afterwards, and the schedule form takes it as the default list of a new session.
        ListaPilotos = list;
        NumGliders = 0;
        const PilotListRead read = read_pilot_list();
        if (NumGliders == 0) {
            if (read != PilotListRead::refused) message_box("No list of pilots found");
            return;
        }
        NumTipos = 0;
        for (int i = 1; i <= NumGliders; ++i) {
            const std::string& name = Gliders[i].Planeador;
            bool known = false;
            for (int t = 1; t <= NumTipos && !known; ++t) known = GliderTypes[t].Nombre == name;
            if (known) continue;
            ++NumTipos;
            GliderTypes.redim_preserve(NumTipos);
            GliderTypes[NumTipos].Nombre = name;
        }
        ListAux->clear();
        for (int t = 1; t <= NumTipos; ++t) {
            const std::string name = GliderTypes[t].Nombre;
            std::string path = program_path("\\Aircrafts\\Def\\" + name + ".def");
            // These names come from the pilot list. One that is not a plain name, or has no
            // definition file, is still shown under its own name but gets the ASW28 definition.
            if (!plain_shared_name(name) || !Existe_Fichero(path)) path = program_path("\\Aircrafts\\Def\\ASW28.def");
            Lee_Def(t, path);
            ListAux->addItem(to_qt(name));
            if (name == PlaneadorSesion) ListAux->setCurrentRow(ListAux->count() - 1);
        }
        ListAux->show();
    }

    void List1_DblClick() {
        // While the wait runs, the rows are status text, not sessions.
        if (Timer1->isActive()) return;
        SesionElegida = selected();
        if (SesionElegida < 1 || SesionElegida > NumSesiones) return;
        hide();
        ListAux->hide();
        open_schedule(false);
    }

    void ListServers_Click() {
        const int k = ListServers->currentRow() + 1;
        if (k < 1 || k > NumServidores) return;
        // Lee_Servidores takes the first entry as the server in use, so the choice moves to the
        // front: picking the third of A, B, C gives C, B, A.
        std::swap(Servidores[1], Servidores[k]);
        // The server is used now; the next start offers the first one the file keeps.
        if (!write_server_list()) say_not_written("The list of session servers", kServerListPath, errno);
        ServidorFTP = Servidores[1];
        ListServers->hide();
        CRefresh_Click();
    }

    void CRefresh_Click() {
        List1->clear();
        hide_side_lists();
        ftp_close();
        Form_Load();
    }

    QListWidget *List1, *ListAux, *ListServers;
    QPushButton *CConnect, *CAdd, *CDelete, *CPlane;
    QLineEdit *TLocalTime, *TGMTTime;
    QLabel *Label4, *Label5;
    QTimer *Timer1, *Timer2, *time_timer, *clock_timer;
    TimeQuery time_query;
    int16_t SegundosEspera = 0;
    bool joining_ = false;   // closing for a joined session's lobby
};

}  // namespace

void open_sessions() {
    // One window at a time: a hidden or covered one is shown again as it was, without a new read.
    if (open_dialog != nullptr) {
        open_dialog->show();
        open_dialog->raise();
        return;
    }
    open_dialog = new FSessions();
    place_window(*open_dialog);
    open_dialog->show();
}

bool sessions_loaded() { return open_dialog != nullptr; }

void unload_sessions() {
    // Goes through closeEvent, which stops the timers, closes the connections and clears
    // open_dialog.
    if (open_dialog != nullptr) open_dialog->close();
}

// FSchedule comes back here when it closes without a hosting lobby.
void show_sessions_again() {
    if (open_dialog == nullptr) return;
    // The rows are rebuilt from Sesiones first, in case the table changed while the window was
    // hidden.
    open_dialog->Pone_Qorb();
    open_dialog->show();
}

}  // namespace vant
