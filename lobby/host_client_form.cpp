/*
 * Shows the role choice and, for a client, the address book in which the host's address is picked
 * or typed. A role button closes its window, records the role in ModoRed and the main window's
 * caption, and only then opens the next window, since that window works from this state. The
 * address window hands the chosen address on through ServidorSesion and opens the players lobby.
 * Both windows delete themselves when closed, so nothing here keeps a pointer to them.
 */
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cerrno>

#include "lobby/forms.h"
#include "lobby/lobby.h"
#include "lobby/lobby_internal.h"
#include "menu/forms.h"
#include "menu/menu.h"
#include "records/flight_order.h"
#include "records/settings_file.h"
#include "records/waits_and_messages.h"
#include "runtime/paths.h"

namespace vant {

namespace {

void set_menu_enabled(bool on) {
    if (on && lobby_hooks.set_menu_enabled_true) lobby_hooks.set_menu_enabled_true();
    if (!on && lobby_hooks.set_menu_enabled_false) lobby_hooks.set_menu_enabled_false();
}

class FIP : public QWidget {
public:
    FIP() {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle("Host IP");
        auto* grid = new QGridLayout(this);
        Combo1 = new QComboBox();
        Combo1->setEditable(true);
        const QFont fixed = column_font();
        Combo1->setFont(fixed);
        // Wide enough for 42 capital letters; a book entry is cut at 40 columns, so it fits whole.
        Combo1->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(42, 'M')));
        CConnet = new QPushButton("Connect");
        auto* CAdd = new QPushButton("Add List");
        auto* CRemove = new QPushButton("Remove");
        auto* CCancel = new QPushButton("Cancel");
        grid->addWidget(new QLabel("Host IP"), 0, 0);
        grid->addWidget(Combo1, 0, 1, 1, 3);
        grid->addWidget(CConnet, 1, 0);
        grid->addWidget(CAdd, 1, 1);
        grid->addWidget(CRemove, 1, 2);
        grid->addWidget(CCancel, 1, 3);
        connect(CConnet, &QPushButton::clicked, this, [this] { CConnet_Click(); });
        connect(CAdd, &QPushButton::clicked, this, [this] { CAdd_Click(); });
        connect(CRemove, &QPushButton::clicked, this, [this] { CRemove_Click(); });
        connect(CCancel, &QPushButton::clicked, this, [this] { cancel(); });
        make_default(*CConnet);
        // Comes last because it fills Combo1, which must exist by then.
        Form_Load();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Esc cancels and the default button gets the next chance at the key; a key that neither
        // takes is ignored, so that Qt may pass it on.
        if (event->key() == Qt::Key_Escape) cancel();
        else if (!press_default(*CConnet, event)) event->ignore();
    }
    // Closed any way but for a connection (Cancel, Esc, the title bar), the client's role ends.
    void closeEvent(QCloseEvent* event) override {
        if (!connecting_) set_menu_caption(kMenuCaption);
        QWidget::closeEvent(event);
    }

private:
    void cancel() {
        close();
        set_menu_enabled(true);
    }
    // The edit text is set after the entries are added: the first item added to an empty combo box
    // becomes the current one and would replace it.
    void Form_Load() {
        for (const std::string& e : read_address_book()) Combo1->addItem(to_qt(e));
        Combo1->setEditText(to_qt(ServidorSesion));
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (int i = 0; i < Combo1->count(); ++i) out.push_back(from_qt(Combo1->itemText(i)));
        return out;
    }
    void CConnet_Click() {
        const std::string address = address_of_entry(from_qt(Combo1->currentText()));
        ServidorSesion = address;
        // The connection goes ahead: only the address offered next time is lost.
        write_settings_saying_why("The host's address is not offered again at the next start.");
        // Must be set before close(), which runs closeEvent at once; otherwise that would put the
        // plain menu caption back although the client's role goes on.
        connecting_ = true;
        close();
        open_players(" request connection to " + address);
    }
    void CAdd_Click() {
        const std::string entry = address_book_entry(from_qt(Combo1->currentText()));
        // The whole list is written with the new entry at its end. There is no check for
        // duplicates, so adding the same address twice lists it twice.
        std::vector<std::string> list = entries();
        list.push_back(entry);
        // The list shows what the book keeps: an entry it could not keep is not listed, and stays
        // typed for this connection.
        if (!write_address_book(list)) {
            // errno before the path is made: finding the path may change it.
            const int why = errno;
            say_not_written("The address book", address_book_path(), why, "The address is not added.");
            Combo1->setEditText(to_qt(entry));
            return;
        }
        Combo1->addItem(to_qt(entry));
        Combo1->setEditText(to_qt(entry));
    }
    void CRemove_Click() {
        // Without a selected entry the typed text names none: nothing is removed.
        const int k = Combo1->findText(Combo1->currentText());
        if (k < 0) return;
        std::vector<std::string> list = entries();
        // Emptied, not erased: write_address_book leaves out empty entries, so the others keep
        // their order. When an entry is listed twice, findText gives the first and only that one
        // goes.
        list[static_cast<size_t>(k)].clear();
        // The list is read back from the book: an entry it still holds stays listed.
        if (!write_address_book(list)) {
            const int why = errno;
            say_not_written("The address book", address_book_path(), why, "The address is not removed.");
        }
        Combo1->clear();
        for (const std::string& e : read_address_book()) Combo1->addItem(to_qt(e));
        // After the list is refilled its first entry becomes the current one; with an empty book
        // nothing is selected and the edit line is blank.
        Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);
        if (Combo1->count() == 0) Combo1->setEditText(QString());
    }
    QComboBox* Combo1;
    QPushButton* CConnet;
    bool connecting_ = false;   // closing for the players' lobby of this address
};

class FHostClient : public QWidget {
public:
    FHostClient() {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle("    Who are you?");
        auto* grid = new QGridLayout(this);
        CHost = new QPushButton("Host");
        auto* CClient = new QPushButton("Client");
        auto* CSessions = new QPushButton("On-line Sessions");
        grid->addWidget(CHost, 0, 0);
        grid->addWidget(CClient, 0, 1);
        grid->addWidget(CSessions, 0, 2);
        // Paired with closeEvent, which enables the main window again however this window is
        // closed.
        set_menu_enabled(false);
        // Hosting needs a route in every branch: with NumPuntosRuta 0 the button stays off even
        // when a club's .tmp file exists. With a route, a club also needs that file, and any other
        // branch needs a competition that is not finished.
        if (NumPuntosRuta == 0) CHost->setEnabled(false);
        else if (RamaCarrera == "Clubs") CHost->setEnabled(Existe_Fichero(program_path("\\Clubs\\" + NombreClub + ".tmp")));
        else CHost->setEnabled(!FinCompeticion);
        // The roles stored in ModoRed are 1 for the host, 2 for a client and 0 for the sessions
        // dialog. A client gets the address window first, and the players lobby opens from there.
        connect(CHost, &QPushButton::clicked, this, [this] { choose(1, "Vant Menu - Host", [] { open_players(); }); });
        connect(CClient, &QPushButton::clicked, this, [this] {
            choose(2, "Vant Menu - Client", [] {
                auto* address = new FIP();
                place_window(*address);
                address->show();
            });
        });
        connect(CSessions, &QPushButton::clicked, this, [this] {
            choose(0, "Vant On-line Sessions", [] { open_sessions(); });
        });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override { close_on_escape(*this, event); }
    void closeEvent(QCloseEvent* event) override {
        set_menu_enabled(true);
        QWidget::closeEvent(event);
    }

private:
    template <class Next>
    void choose(int16_t role, const char* caption, Next next) {
        // Closing first gives the main window back before the next window opens. The deletion that
        // follows a close is left to the event loop, so this object still exists while next()
        // runs.
        close();
        ModoRed = role;
        set_menu_caption(caption);
        next();
    }
    QPushButton* CHost;
};

}  // namespace

void open_host_client() {
    auto* form = new FHostClient();
    place_window(*form);
    form->show();
}

}  // namespace vant
