/*
 * Shows the form that creates or edits one session record. Form_Load fills the fields from the
 * record picked in the session table, or from the current settings for a new one, and keeps the
 * pilot and start it found. While the pilot types, the GMT start follows the local one. OK gathers
 * the fields and hands them to save_schedule with those kept values, and the outcome decides what
 * is said and whether the form closes. Closing brings the session list back unless MiSesion names
 * a session.
 */
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "lobby/forms.h"
#include "lobby/lobby.h"
#include "menu/forms.h"
#include "netlink/peer_table.h"
#include "platform/clock/clock.h"
#include "platform/net/tcp.h"
#include "platform/ui/ui.h"
#include "records/flight_order.h"
#include "records/settings_file.h"
#include "runtime/dates.h"

namespace vant {

namespace {

std::string date_text(double days) { return format_date(days, "yyyy-mm-dd") + " " + format_date(days, "hh:mm:ss"); }

// The box of a refused save: the program's message, then what the field takes and what it held.
std::string refusal_text(const ScheduleOutcome& out) {
    // With one part empty the other stands alone, without blank lines; with both empty the result
    // is empty, which COk_Click takes as nothing to say.
    if (out.message.empty() || out.reason.empty()) return out.message + out.reason;
    return out.message + "\n\n" + out.reason;
}

class FSchedule : public QDialog {
public:
    FSchedule() {
        setAttribute(Qt::WA_DeleteOnClose);
        auto* grid = new QGridLayout(this);
        int row = 0;
        // Beside each field, what it takes: the Scenery field is the club's name, not its terrain's.
        auto add = [&](const char* title, QLineEdit*& field, const char* name, const char* takes) {
            field = new QLineEdit();
            field->setObjectName(name);
            field->setToolTip(takes);
            if (title != nullptr) grid->addWidget(new QLabel(title), row, 0);
            grid->addWidget(field, row, 1);
            grid->addWidget(new QLabel(takes), row++, 2);
        };
        add("User", TUser, "TUser", "the pilot who hosts");
        add("IP =", TIP, "TIP", "the host's address");
        add("Local Time", TLocalTime, "TLocalTime", "the start, yyyy-mm-dd hh:mm:ss");
        add("GMT Time", TGMTTime, "TGMTTime", "the start in GMT");
        add("Scenery", TScenery, "TScenery", "the club or competition");
        add("Pilot List", TPilotList, "TPilotList", "a pilot list it names");
        add(nullptr, TTClub, "TTClub", "Clubs or Competitions");
        add("Communication", TCom, "TCom", "a note for the pilots");
        for (QLineEdit* time : {TLocalTime, TGMTTime}) fit_whole(*time, "0000-00-00 00:00:00");
        COk = new QPushButton("OK");
        COk->setObjectName("COk");
        auto* CCancel = new QPushButton("Cancel");
        grid->addWidget(COk, row, 0);
        grid->addWidget(CCancel, row, 1);
        make_default(*COk);
        TGMTTime->setEnabled(false);
        // Connected before Form_Load, so filling Local Time there already fires this and writes
        // GMT Time; Form_Load sets GMT Time afterwards, and its own value stands.
        connect(TLocalTime, &QLineEdit::textChanged, this, [this] { TLocalTime_Change(); });
        connect(COk, &QPushButton::clicked, this, [this] { COk_Click(); });
        connect(CCancel, &QPushButton::clicked, this, [this] { close(); });
        Form_Load();
    }

private:
    void Form_Load() {
        int32_t k = SesionElegida;
        if (k == 0) {
            k = MiSesion;
            PilotoOriginal.clear();
        }
        // Index 0 means no record was picked, and an index beyond the count has none behind it:
        // both give a new session.
        if (k < 1 || k > NumSesiones) {
            TUser->setText(to_qt(NombrePiloto));
            TIP->setText(to_qt(ServidorAgenda.empty() ? local_ipv4_address() : ServidorAgenda));
            TScenery->setText(to_qt(NombreClub));
            TLocalTime->setText(to_qt(date_text(clock_source->now_days())));
            TGMTTime->setText(to_qt(date_text(Hora_GMT())));
            TPilotList->setText(to_qt(ListaPilotos));
            TTClub->setText(RamaCarrera == "Clubs" ? "Clubs" : "Competitions");
            PilotoOriginal.clear();
            return;
        }
        const Tipo_Sesion& s = Sesiones[k];
        TUser->setText(to_qt(s.Piloto));
        PilotoOriginal = s.Piloto;
        TIP->setText(to_qt(s.IPServidor));
        TScenery->setText(to_qt(s.Club));
        TPilotList->setText(to_qt(s.Lista));
        TTClub->setText(to_qt(s.Rama));
        TCom->setText(to_qt(s.Comunicacion));
        // Records hold GMT. The bias is the minutes from local time to GMT, so it is subtracted
        // here: with -120, a start at 18:00 GMT shows as 20:00.
        TLocalTime->setText(to_qt(date_text(s.HoraInicio - Sesgo_Horario() / 1440.0)));
        TGMTTime->setText(to_qt(date_text(s.HoraInicio)));
        // Kept as the stored number, not as the text shown, which stops at whole seconds.
        InicioOriginal = s.HoraInicio;
        // Only the installation that wrote a record may change it.
        if (s.Propietario != owner_number()) COk->setEnabled(false);
    }

    // Text that does not parse yet leaves GMT Time at its last date, which is why COk_Click parses
    // both fields again.
    void TLocalTime_Change() {
        double local = 0;
        if (parse_date_literal(from_qt(TLocalTime->text()), local))
            TGMTTime->setText(to_qt(date_text(local + Sesgo_Horario() / 1440.0)));
    }

    void COk_Click() {
        setCursor(Qt::WaitCursor);
        ScheduleFields f;
        f.user = trimmed(TUser->text());
        f.address = Extrae_IP(trimmed(TIP->text()));
        double start = 0;
        // GMT Time keeps its last date while Local Time holds none: that date is not the pilot's.
        double typed = 0;
        if (!parse_date_literal(trimmed(TLocalTime->text()), typed) ||
            !parse_date_literal(trimmed(TGMTTime->text()), start)) {
            unsetCursor();
            message_box("The Local Time field takes the start as yyyy-mm-dd hh:mm:ss, not \"" +
                        trimmed(TLocalTime->text()) + "\".");
            return;
        }
        f.start_gmt = start;
        f.note = trimmed(TCom->text());
        f.list = from_qt(TPilotList->text());
        f.club = trimmed(TScenery->text());
        f.branch = trimmed(TTClub->text());
        const ScheduleOutcome out = save_schedule(f, PilotoOriginal, InicioOriginal);
        unsetCursor();
        if (const std::string said = refusal_text(out); !said.empty()) message_box(said);
        // When the outcome leaves close false, the form stays open with what was typed, so the
        // pilot can correct it.
        if (out.close) close();
    }

    static std::string trimmed(const QString& s) { return from_qt(s.trimmed()); }

    QLineEdit *TUser, *TIP, *TLocalTime, *TGMTTime, *TScenery, *TPilotList, *TTClub, *TCom;
    QPushButton* COk;
    std::string PilotoOriginal;
    double InicioOriginal = 0;

protected:
    // OK, Cancel and Esc end here, since closing a visible QDialog rejects it.
    void done(int r) override {
        QDialog::done(r);
        if (MiSesion < 1) show_sessions_again();
    }
};

}  // namespace

// Modal waits in exec until the form closes; otherwise the call returns at once. The form frees
// itself through WA_DeleteOnClose, so the pointer must not be kept.
void open_schedule(bool modal) {
    auto* form = new FSchedule();
    place_window(*form);
    if (modal) form->exec();
    else form->show();
}

}  // namespace vant
