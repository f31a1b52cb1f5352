/*
 * Builds the game configuration window, fills it from the global settings and writes them back on
 * OK. open_settings_dialog creates the window and Form_Load, which first takes a snapshot of the
 * globals, then copies them to the controls. Some handlers store into the globals at once, while
 * cmdOk_Click reads the remaining controls, saves the settings file and marks the visit as
 * applied. Closing without that mark restores the snapshot, so Cancel and the close box undo the
 * immediate changes too. The flag Cargado separates changes made while loading from those of the
 * pilot.
 */
#include "setup/settings/settings_dialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>

#include "menu/forms.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "setup/settings/key_definition.h"

namespace vant {

// The one open dialog, or null. open_settings_dialog relies on it to refuse a second window.
frmSelectDevice* settings_dialog = nullptr;

namespace {

// The order is part of the settings: sentence 0 here is row 0 of List1 and flag 1 of
// NMEASentenceOn.
constexpr const char* kSentences[] = {"$GPGGA", "$GPRMC", "$LXWP0", "$PCAID", "!w", "!RAVEN"};
constexpr int kSentenceCount = 6;
constexpr int kTwips = 15;   // twips per pixel
// Ends of the vario gauge in twips: 360 stands for -10 and 4200 for +10.
constexpr float kGaugeLow = 360, kGaugeHigh = 4200;

// The inverse of VarioPos: 2280 gives 1920 * 20 / 3840 - 10 = 0.
float vario_value(float x) { return (x - 360) * 20 / 3840 - 10; }

// Halves go to the even neighbour, as the sliders round.
int round_even(double v) { return static_cast<int>(std::nearbyint(v)); }

// A whole number written out in full, within lo..hi; anything else is refused.
bool whole_number(const QString& text, long long lo, long long hi, long long& out) {
    const std::string s = text.trimmed().toStdString();
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars must consume the whole text, so "12x" is refused, as is a number too long for
    // long long. The output is written only after these tests pass.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The number a caption starts with ("3.5 m/s" gives 3.5), read with a point whatever the
// locale: the captions are written that way.
float leading_number(const QString& caption) { return static_cast<float>(val(caption.trimmed().toStdString())); }

void set_slider(QScrollBar* bar, double value) {
    // A stored value outside the slider's range leaves the slider where it stands.
    const double r = std::nearbyint(value);
    // The comparison is made in double, before the cast, so a huge value cannot overflow int; a
    // NaN fails both tests and leaves the slider alone too.
    if (r >= bar->minimum() && r <= bar->maximum()) bar->setValue(static_cast<int>(r));
}

QScrollBar* slider(QWidget* parent, int lo, int hi, int small, int large, int initial) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    // The range comes before the value, because setValue clamps to the range in force and a new
    // bar's default range is small.
    bar->setRange(lo, hi);
    bar->setSingleStep(small);
    bar->setPageStep(large);
    bar->setValue(initial);
    return bar;
}

QCheckBox* box(const char* caption, const char* tip, QWidget* parent) {
    auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
    // A null tip means no tooltip.
    if (tip) b->setToolTip(QString::fromUtf8(tip));
    return b;
}

}  // namespace

// The values are matched to the members by position, so this list must follow the declaration
// order of SettingsSnapshot. A new setting has to be added here and in restore, or Cancel will not
// bring it back. The vant:: prefix is needed because the bare names mean the members.
SettingsSnapshot SettingsSnapshot::take() {
    return SettingsSnapshot{
        vant::Windowed, vant::AnchoPantalla, vant::AltoPantalla, vant::FormatoPantalla, vant::DistanciaVision,
        vant::DistanciaArboles, vant::VerNubes, vant::SombraNubes, vant::LanzaTorno, vant::ProcedimientoSalida,
        vant::SinJugadores, vant::CandadoVelocidad, vant::ListaCompletaDispositivos, vant::EjesJoystick,
        vant::OpcionesEjes, vant::EjesUsados, vant::Sensibilidad, vant::IntercambiaTrimPalanca,
        vant::ImperialUnits, vant::PuertoNMEA, vant::AjustesSerie, vant::SalidaNMEA, vant::AltimetroSobreSuelo,
        vant::UmbralVarioBajada, vant::UmbralVarioSubida, vant::VerEdificios, vant::OpcionSwitch,
        vant::IntervaloNMEA, vant::NMEASentenceOn, vant::SombraPanel, vant::Dificultad, vant::SinIntro,
        vant::TamTextura, vant::UsarMeteo, vant::RuedaGas, vant::UsarWebcam, vant::InvertirWebcam,
        vant::DriverCaptura, vant::ZonaMuerta};
}

// On the left is the global and on the right the member of the same name that take filled.
// Dropping a vant:: would make the line try to assign the member to itself.
void SettingsSnapshot::restore() const {
    vant::Windowed = Windowed;
    vant::AnchoPantalla = AnchoPantalla;
    vant::AltoPantalla = AltoPantalla;
    vant::FormatoPantalla = FormatoPantalla;
    vant::DistanciaVision = DistanciaVision;
    vant::DistanciaArboles = DistanciaArboles;
    vant::VerNubes = VerNubes;
    vant::SombraNubes = SombraNubes;
    vant::LanzaTorno = LanzaTorno;
    vant::ProcedimientoSalida = ProcedimientoSalida;
    vant::SinJugadores = SinJugadores;
    vant::CandadoVelocidad = CandadoVelocidad;
    vant::ListaCompletaDispositivos = ListaCompletaDispositivos;
    vant::EjesJoystick = EjesJoystick;
    vant::OpcionesEjes = OpcionesEjes;
    vant::EjesUsados = EjesUsados;
    vant::Sensibilidad = Sensibilidad;
    vant::IntercambiaTrimPalanca = IntercambiaTrimPalanca;
    vant::ImperialUnits = ImperialUnits;
    vant::PuertoNMEA = PuertoNMEA;
    vant::AjustesSerie = AjustesSerie;
    vant::SalidaNMEA = SalidaNMEA;
    vant::AltimetroSobreSuelo = AltimetroSobreSuelo;
    vant::UmbralVarioBajada = UmbralVarioBajada;
    vant::UmbralVarioSubida = UmbralVarioSubida;
    vant::VerEdificios = VerEdificios;
    vant::OpcionSwitch = OpcionSwitch;
    vant::IntervaloNMEA = IntervaloNMEA;
    vant::NMEASentenceOn = NMEASentenceOn;
    vant::SombraPanel = SombraPanel;
    vant::Dificultad = Dificultad;
    vant::SinIntro = SinIntro;
    vant::TamTextura = TamTextura;
    vant::UsarMeteo = UsarMeteo;
    vant::RuedaGas = RuedaGas;
    vant::UsarWebcam = UsarWebcam;
    vant::InvertirWebcam = InvertirWebcam;
    vant::DriverCaptura = DriverCaptura;
    vant::ZonaMuerta = ZonaMuerta;
}

void open_settings_dialog() {
    if (settings_dialog) return;
    settings_dialog = new frmSelectDevice();
    // Loading comes before the size is asked for, so the filled lists and labels count in the size
    // hint.
    settings_dialog->Form_Load();
    // Its whole size where the screen has room; place_window bounds it where it has not.
    settings_dialog->resize(settings_dialog->sizeHint());
    place_window(*settings_dialog);
    settings_dialog->show();
}

// Builds the controls with neutral starting values; the saved settings come later, in Form_Load.
// The handlers are connected after the controls they touch exist and have their starting values,
// so building runs none of them.
frmSelectDevice::frmSelectDevice() {
    // Qt deletes the dialog once a close is accepted, which is why its creator holds no ownership.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("  Game Configuration"));
    // The controls are taller than a small screen: they scroll, and OK and Cancel stay below them.
    auto* page = new QWidget(this);
    // Adding a group to this grid makes it a child of the page, although it is created with the
    // dialog as parent.
    auto* grid = new QGridLayout(page);

    auto* frame1 = new QGroupBox(QStringLiteral("Rendering device"), this);
    frame1->setToolTip(QStringLiteral("Select graphic device"));
    auto* f1 = new QFormLayout(frame1);
    cboAdapter = new QComboBox(frame1);
    cboAdapter->setToolTip(QStringLiteral("Select your graphic card from the list"));
    cboDevice = new QComboBox(frame1);
    cboDevice->setToolTip(QStringLiteral("Select HAL for hardware device"));
    f1->addRow(QStringLiteral("&Adapter:"), cboAdapter);
    f1->addRow(QStringLiteral("D3D &device:"), cboDevice);
    grid->addWidget(frame1, 0, 0);

    auto* rendering = new QGroupBox(QStringLiteral("Rendering Mode"), this);
    rendering->setToolTip(QStringLiteral("Select rendering options"));
    auto* fr = new QVBoxLayout(rendering);
    optRenderingMode[0] = new QRadioButton(QStringLiteral("Use desktop &window"), rendering);
    optRenderingMode[1] = new QRadioButton(QStringLiteral("&Fullscreen mode"), rendering);
    cboFullScreenMode = new QComboBox(rendering);
    cboFullScreenMode->setEditable(true);
    // Stays disabled until the fullscreen button is checked; optRenderingMode_Click switches it.
    cboFullScreenMode->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(optRenderingMode[0]), static_cast<QWidget*>(optRenderingMode[1]),
                       static_cast<QWidget*>(cboFullScreenMode)})
        fr->addWidget(w);
    grid->addWidget(rendering, 1, 0);

    auto* frame2 = new QGroupBox(QStringLiteral("Landscape distance"), this);
    frame2->setToolTip(QStringLiteral("Select the horizon distance. Lower it to improve frame rate."));
    auto* f2 = new QVBoxLayout(frame2);
    HScroll1 = slider(frame2, 10000, 30000, 100, 500, 10000);
    LDistanceVision = new QLabel(frame2);
    f2->addWidget(HScroll1);
    f2->addWidget(LDistanceVision);
    grid->addWidget(frame2, 2, 0);

    auto* frame3 = new QGroupBox(QStringLiteral("Tree gap"), this);
    frame3->setToolTip(
        QStringLiteral("Average distance between trees. Increase it to improve frame rate (200 recomended)"));
    auto* f3 = new QVBoxLayout(frame3);
    HScroll2 = slider(frame3, 10, 1000, 10, 50, 1000);
    LTreeGap = new QLabel(frame3);
    f3->addWidget(HScroll2);
    f3->addWidget(LTreeGap);
    grid->addWidget(frame3, 3, 0);

    auto* frame6 = new QGroupBox(QStringLiteral("3D Options"), this);
    auto* f6 = new QVBoxLayout(frame6);
    CClouds = box("Clouds", "clouds on/off", frame6);
    CCloudShadow = box("Cloud Shadow", "cloud shadows on the ground", frame6);
    CBuildings = box("Buildings Layout", "on/off buildings associated with textures", frame6);
    CPanelShadow = box("Panel Shadow", "panel shadow on/off", frame6);
    CWeather = box("use weather model", "use weather model", frame6);
    CFotos = new QComboBox(frame6);
    CFotos->setToolTip(QStringLiteral("specify its size, lower it to increase frame rate!!!"));
    // Entry 0 is the default and 1 to 4 follow the sizes array in Form_Load. cmdOk_Click reads the
    // number at the start of the text, so a new entry must begin with its size.
    CFotos->addItems({"Default", "128x128", "256x256", "512x512", "1024x1024"});
    for (QWidget* w : std::initializer_list<QWidget*>{CClouds, CCloudShadow, CBuildings, CPanelShadow, CWeather})
        f6->addWidget(w);
    f6->addWidget(new QLabel(QStringLiteral("Photo texture size"), frame6));
    f6->addWidget(CFotos);
    grid->addWidget(frame6, 0, 1, 2, 1);

    auto* frame5 = new QGroupBox(QStringLiteral(" Game Options"), this);
    frame5->setToolTip(QStringLiteral("Select the way your game shows"));
    auto* f5 = new QVBoxLayout(frame5);
    CMovie = box("Movie entrance", "uncheck to not play movie ", frame5);
    CDifficulty = new QComboBox(frame5);
    CDifficulty->setToolTip(QStringLiteral("Flight difficulty"));
    // The position in this list is the stored value of Dificultad, so the order must not change.
    CDifficulty->addItems({"Real", "Medium", "Easy"});
    CNMEA = box("NMEA Output", "On/off NMEA Output", frame5);
    CAGL = box("MSL/AGL", "Mean Sea Level/Above Ground Level", frame5);
    CNoPlayers = box("Only show players \"k\"", "Show only players in multiplayer games", frame5);
    CImperial = box("Imperial Unit \"Shift+i\"", "English Units/Internation System Units", frame5);
    CWinch = box("Winch Launch", "winch launch or tow plane", frame5);
    CStarting = box("Starting from ground", "take off or start above the base", frame5);
    f5->addWidget(CMovie);
    f5->addWidget(new QLabel(QStringLiteral("Flight Difficulty"), frame5));
    for (QWidget* w : std::initializer_list<QWidget*>{CDifficulty, CNMEA, CAGL, CNoPlayers, CImperial, CWinch,
                                                      CStarting})
        f5->addWidget(w);
    grid->addWidget(frame5, 2, 1, 2, 1);

    Frame4 = new QGroupBox(QStringLiteral(" NMEA "), this);
    Frame4->setToolTip(QStringLiteral("NMEA system to emulate GPS output to your navigational system"));
    auto* f4 = new QGridLayout(Frame4);
    Label4 = new QLabel(QStringLiteral("Port"), Frame4);
    Port = new QLineEdit(QStringLiteral("0"), Frame4);
    Port->setToolTip(QStringLiteral("Select serial port"));
    Label3 = new QLabel(QStringLiteral("Settings"), Frame4);
    Settings = new QLineEdit(QStringLiteral("9600,N,8,1"), Frame4);
    Settings->setToolTip(QStringLiteral("Set up settings"));
    Label5 = new QLabel(QStringLiteral("Time interval (msecs)"), Frame4);
    TtNMEA = new QLineEdit(QStringLiteral("2000"), Frame4);
    TtNMEA->setToolTip(QStringLiteral("Interval time to output in miliseconds. 2000 recomended"));
    List1 = new QListWidget(Frame4);
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    f4->addWidget(Label4, 0, 0);
    f4->addWidget(Port, 0, 1);
    f4->addWidget(Label3, 1, 0);
    f4->addWidget(Settings, 1, 1);
    f4->addWidget(Label5, 2, 0);
    f4->addWidget(TtNMEA, 2, 1);
    f4->addWidget(List1, 3, 0, 1, 2);
    grid->addWidget(Frame4, 0, 2, 2, 1);

    auto* fvario = new QGroupBox(QStringLiteral("Vario beep limits"), this);
    fvario->setToolTip(QStringLiteral("dead zone"));
    auto* fv = new QVBoxLayout(fvario);
    FVario = new QWidget(fvario);
    // The gauge is laid out in twips: 4560 by 720 becomes 304 by 48 pixels.
    FVario->setMinimumSize(4560 / kTwips, 720 / kTwips);
    // The dialog filters the events of this plain widget; vario_event paints the gauge and follows
    // the mouse.
    FVario->installEventFilter(this);
    fv->addWidget(FVario);
    // These labels belong to no layout; IniciaVario and Mueve_Umbral_Vario place them under their
    // markers.
    for (auto& l : LVario) l = new QLabel(FVario);
    grid->addWidget(fvario, 2, 2);

    auto* frame7 = new QGroupBox(QStringLiteral("WebCam Motion "), this);
    frame7->setToolTip(QStringLiteral("use your webcam for panning "));
    auto* f7 = new QGridLayout(frame7);
    cWebCam = new QCheckBox(QStringLiteral("On"), frame7);
    CVideo = new QComboBox(frame7);
    CVideo->setToolTip(QStringLiteral("Select video capture device"));
    cInvert = box("Invert", "Change motion sense", frame7);
    Command1 = new QPushButton(QStringLiteral("Check!"), frame7);
    LDeathZone = new QLabel(QStringLiteral("Death zone"), frame7);
    // The slider counts hundredths: 0 to 1000 stands for a zone of 0 to 10.
    HDeathZone = slider(frame7, 0, 1000, 100, 10, 10);
    HDeathZone->setSingleStep(100);
    HDeathZone->setPageStep(10);
    Picture1WebCam = new QLabel(this);
    Picture1WebCam->setFixedSize(320, 240);
    Picture1WebCam->hide();
    Timer1 = new QTimer(this);
    // Once started it ticks twenty times a second; cmdOk_Click and closeEvent stop it.
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Prueba_WebCam(); });
    f7->addWidget(cWebCam, 0, 0);
    f7->addWidget(CVideo, 0, 1);
    f7->addWidget(cInvert, 1, 0);
    f7->addWidget(Command1, 1, 1);
    f7->addWidget(LDeathZone, 2, 0);
    f7->addWidget(HDeathZone, 2, 1);
    grid->addWidget(frame7, 3, 2);

    const char* axis_labels[] = {"", "X Axis", "Y Axis", "Rz", "Slider0"};
    // The rows count from 1, as Sensibilidad does, and element 0 of these arrays is not filled
    // here.
    for (int k = 1; k <= 4; ++k) {
        FrameDevice[k] = new QGroupBox(this);
        auto* row = new QGridLayout(FrameDevice[k]);
        lstJoySticks[k] = new QComboBox(FrameDevice[k]);
        lstJoySticks[k]->setEditable(true);
        Combo1[k] = new QComboBox(FrameDevice[k]);
        Combo1[k]->setEditable(true);
        Combo1[k]->setToolTip(QStringLiteral("Select axis"));
        row->addWidget(new QLabel(QStringLiteral("Device"), FrameDevice[k]), 0, 0);
        row->addWidget(lstJoySticks[k], 0, 1);
        row->addWidget(new QLabel(QString::fromUtf8(axis_labels[k]), FrameDevice[k]), 1, 0);
        row->addWidget(Combo1[k], 1, 1);
        // Roll, pitch and rudder have a sensitivity; the trimmer row has none, so loops over
        // HSensitivity must stop at 3.
        if (k <= 3) {
            // The middle, 2000, is a factor of 1; the ends 0 and 4000 are 0.5 and 1.5.
            HSensitivity[k] = slider(FrameDevice[k], 0, 4000, 10, 50, 2000);
            LSensitivity[k] = new QLabel(FrameDevice[k]);
            row->addWidget(HSensitivity[k], 2, 0);
            row->addWidget(LSensitivity[k], 2, 1);
            // k is captured by value, because the loop variable is gone when the slider moves.
            connect(HSensitivity[k], &QScrollBar::valueChanged, this, [this, k] { HSensitivity_Cambia(k); });
        }
        if (k == 3) {
            CSwitch = box("switch sense", "switch sense for rudder", FrameDevice[k]);
            row->addWidget(CSwitch, 3, 0, 1, 2);
        }
        // Two frames to a grid row: k = 1 and 2 go to row 4, k = 3 and 4 to row 5.
        grid->addWidget(FrameDevice[k], 4 + (k - 1) / 2, (k - 1) % 2);
    }
    grid->addWidget(Picture1WebCam, 4, 1, 2, 1);   // over rows 2 to 4 while the test runs
    const char* titles[] = {"", "Roll", "Pitch", "Rudder", "Trimmer"};
    const char* frame_tips[] = {"", "Select roll device and sensitivity", "Select pitch device and sensitivity",
                                "Select rudder device and sensitivity", "Select trimmer or brakes control"};
    const char* list_tips[] = {"", "Select the joystick from the list", "Select the joystick from the list",
                               "Select the joystick or rudder device from the list",
                               "Select the joystick or throttle device from the list"};
    for (int k = 1; k <= 4; ++k) {
        FrameDevice[k]->setTitle(QString::fromUtf8(titles[k]));
        FrameDevice[k]->setToolTip(QString::fromUtf8(frame_tips[k]));
        lstJoySticks[k]->setToolTip(QString::fromUtf8(list_tips[k]));
        // Only the pilot's pick runs the handlers; the rows set their lists from code freely.
        connect(lstJoySticks[k], &QComboBox::activated, this, [this, k](int i) { lstJoySticks_Click(k, i); });
        connect(Combo1[k], &QComboBox::activated, this, [this, k](int i) { Combo1_Click(k, i); });
        lstJoySticks[k]->installEventFilter(this);
        // The line edit inside an editable box receives its own key and mouse events, so filtering
        // the box alone would miss them.
        lstJoySticks[k]->lineEdit()->installEventFilter(this);
    }

    auto* bottom = new QVBoxLayout();
    CWheelforGas = box("Wheel for gas",
                       "Select if you want to use the mouse with your left hand and the wheel to control the gas",
                       this);
    CFullDeviceList = box("Full device list (not for HOTAS systems)", nullptr, this);
    // Disabled until Form_Load has put the saved value in it.
    CFullDeviceList->setEnabled(false);
    CSwapTrimmerLever = box("Lever for brakes/trimmer",
                            "Select if you want to use the throttle lever as a trimmer lever or for the brakes", this);
    CPadlockSpeed = box("Keep speed when looking outside \"j\"",
                        "If you want to automatically keep speed when padlocking, looking outside with your mouse "
                        "of wrinting text in mulitplayer games",
                        this);
    CKeyDefinition = new QPushButton(QStringLiteral("Key Definition"), this);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{CWheelforGas, CFullDeviceList, CSwapTrimmerLever,
                                                      CPadlockSpeed})
        bottom->addWidget(w);
    bottom->addStretch(1);
    grid->addLayout(bottom, 4, 2, 2, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(CKeyDefinition);
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    scroll_page(*this, page, buttons);
    make_default(*cmdOk);

    // Setting a control from code notifies like the pilot's own change, so loading runs these too.
    connect(cboAdapter, &QComboBox::currentIndexChanged, this, [this] { cboAdapter_Click(); });
    // activated comes from the pilot's choice, not from setCurrentIndex, so filling the list does
    // not count as a pick.
    connect(cboFullScreenMode, &QComboBox::activated, this, [this] { mode_picked_ = true; });
    connect(CFullDeviceList, &QCheckBox::toggled, this, [this] { CFullDeviceList_Click(); });
    connect(cInvert, &QCheckBox::toggled, this, [this] { cInvert_Click(); });
    connect(CNMEA, &QCheckBox::toggled, this, [this] { CNMEA_Click(); });
    connect(CSwapTrimmerLever, &QCheckBox::toggled, this, [this] { CSwapTrimmerLever_Click(); });
    connect(CVideo, &QComboBox::currentIndexChanged, this, [this] { CVideo_Click(); });
    connect(cWebCam, &QCheckBox::toggled, this, [this] { cWebCam_Click(); });
    connect(CKeyDefinition, &QPushButton::clicked, this, [this] { CKeyDefinition_Click(); });
    // A switch of mode toggles both buttons and runs the handler twice; that does no harm, as it
    // just reads the present state.
    for (QRadioButton* o : optRenderingMode)
        connect(o, &QRadioButton::toggled, this, [this] { optRenderingMode_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Cambia(); });
    connect(HScroll2, &QScrollBar::valueChanged, this, [this] { HScroll2_Cambia(); });
    connect(HDeathZone, &QScrollBar::valueChanged, this, [this] { HDeathZone_Cambia(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

frmSelectDevice::~frmSelectDevice() {
    // Deletion follows the close with a delay, and a new dialog may be open by then; the test
    // keeps its pointer from being cleared.
    if (settings_dialog == this) settings_dialog = nullptr;
}

// Copies the globals to the controls. It also repairs some globals on the way, such as an absent
// driver number or a sensitivity out of range.
void frmSelectDevice::Form_Load() {
    // The snapshot must be taken first, since the code below already changes globals that Cancel
    // has to put back.
    before_ = SettingsSnapshot::take();
    if (menu_hooks.stop_slide_show) menu_hooks.stop_slide_show();
    // While this is false CNMEA_Click does nothing; otherwise ticking the box from code would flip
    // the setting being loaded.
    Cargado = false;
    IniciaVario();

    CFullDeviceList->setChecked(ListaCompletaDispositivos);
    CFullDeviceList->setEnabled(true);
    InitDirectInput();

    optRenderingMode[Windowed ? 0 : 1]->setChecked(true);

    Port->setText(QString::number(PuertoNMEA));
    Settings->setText(to_qt(AjustesSerie));
    TtNMEA->setText(QString::number(IntervaloNMEA));
    CNMEA->setChecked(SalidaNMEA);
    // Called directly, because the handler that normally does this returns early during loading.
    enable_nmea_group(SalidaNMEA);

    for (const char* s : kSentences) List1->addItem(QString::fromUtf8(s));
    // The saved array may be shorter than the list, so the index is checked before it is read.
    // Flags count from 1 and rows from 0.
    for (int i = 1; i <= kSentenceCount; ++i)
        if (NMEASentenceOn.contains(i) && NMEASentenceOn[i] > 0) List1->item(i - 1)->setSelected(true);

    // The box shows the opposite of the setting, and cmdOk_Click negates it again. CMovie and
    // SinIntro are paired the same way.
    CAGL->setChecked(!AltimetroSobreSuelo);
    // A value outside 0 to 2 leaves the box without a choice.
    CDifficulty->setCurrentIndex(Dificultad >= 0 && Dificultad <= 2 ? Dificultad : -1);
    CBuildings->setChecked(VerEdificios);
    CSwitch->setChecked(OpcionSwitch);
    CWheelforGas->setChecked(RuedaGas);
    CNoPlayers->setChecked(SinJugadores);
    CClouds->setChecked(VerNubes);
    CCloudShadow->setChecked(SombraNubes);
    CPanelShadow->setChecked(SombraPanel);
    CWinch->setChecked(LanzaTorno);
    CStarting->setChecked(ProcedimientoSalida);
    CPadlockSpeed->setChecked(CandadoVelocidad);
    CMovie->setChecked(!SinIntro);
    CWeather->setChecked(UsarMeteo);
    const int sizes[] = {128, 256, 512, 1024};
    CFotos->setCurrentIndex(0);
    // 512 selects entry 3; -1 or a size not in the array keeps the default entry chosen above.
    for (int i = 0; i < 4; ++i)
        if (TamTextura == sizes[i]) CFotos->setCurrentIndex(i + 1);
    CSwapTrimmerLever->setChecked(IntercambiaTrimPalanca);
    // setChecked notifies only on a change, so the direct call makes sure the frame title fits the
    // setting in both cases.
    CSwapTrimmerLever_Click();

    {
        // A list that fills picks its first entry by itself; only the saved choice may notify.
        const QSignalBlocker quiet(CVideo);
        CVideo->clear();
        for (const std::string& n : VideoCapture::driver_names()) CVideo->addItem(to_qt(n));
        CVideo->setCurrentIndex(-1);
    }
    const int drivers = CVideo->count();
    // DriverCaptura counts from 1, with 0 for none. With two drivers, a saved 0 becomes 1 and a
    // saved 3 becomes 2; with no drivers it ends as 0 and nothing is selected.
    if (DriverCaptura == 0 && drivers > 0) DriverCaptura = 1;
    if (DriverCaptura > drivers) DriverCaptura = static_cast<int16_t>(drivers);
    if (DriverCaptura >= 1) CVideo->setCurrentIndex(DriverCaptura - 1);
    cWebCam->setChecked(UsarWebcam);
    cInvert->setChecked(InvertirWebcam);
    set_slider(HDeathZone, ZonaMuerta * 100.0);
    CImperial->setChecked(ImperialUnits);

    // The lists live while a 3D view holds the device; with none open they are made here.
    if (Adapters.empty()) D3DInit_Lists();
    Llena_Adaptadores();
    Llena_Dispositivos(CurrentAdapter);
    // Filling the adapter list can already have filled the modes through cboAdapter_Click.
    // Llena_Modos clears its list first, so a second run adds no duplicates.
    Llena_Modos(CurrentAdapter, cboDevice->currentIndex() == 1 ? 2 : 1);

    set_slider(HScroll1, DistanciaVision);
    // A gap of 0 counts as not set and takes the slider's present value, which is 1000 in a new
    // dialog.
    if (DistanciaArboles == 0) DistanciaArboles = static_cast<float>(HScroll2->value());
    set_slider(HScroll2, DistanciaArboles);
    // The labels are written directly as well: a saved 10000 equals the slider's starting value,
    // sends no notification and would leave the label empty.
    HScroll1_Cambia();
    HScroll2_Cambia();

    for (int i = 1; i <= 3; ++i) {
        if (!Sensibilidad.contains(i)) continue;
        // A reference, so the corrections below change the setting itself: 0 becomes 1, and the
        // rest is held within 0.5 to 1.5, the span of the slider.
        float& s = Sensibilidad[i];
        if (s == 0) s = 1;
        if (s > 1.5f) s = 1.5f;
        if (s < 0.5f) s = 0.5f;
        // A factor of 1.25 gives 0.25 * 4000 + 2000 = 3000. HSensitivity_Cambia and cmdOk_Click
        // use the inverse, so the three formulas must change together.
        HSensitivity[i]->setValue(round_even((s - 1.0) * 4000 + 2000));
        LSensitivity[i]->setText(QString::fromStdString("Sens.+" + Formatea_Numero(s, "0.00")));
    }
    // From here on a toggle of CNMEA is taken as the pilot's own.
    Cargado = true;
}

// Spreads the values -10 to 10 over the 3840 twips of the gauge: 0 gives 10 * 3840 / 20 + 360 =
// 2280. vario_value undoes it.
float frmSelectDevice::VarioPos(float v) { return (v + 10) * 3840 / 20 + 360; }

// Places the two markers, the three bars and the captions from the saved limits. The bars share
// their edges: the middle one starts at the lower limit and ends at the upper one.
void frmSelectDevice::IniciaVario() {
    MarcadorVario = -1;
    // The width of one letter, in twips, sets the labels beside their markers at whatever font is
    // in use.
    const float h = static_cast<float>(fontMetrics().horizontalAdvance(QLatin1Char('H')) * kTwips);
    SVarioLeft[0] = kGaugeLow;
    const float p = VarioPos(UmbralVarioBajada);
    CVarioLeft[0] = p - 20;
    SVarioWidth[0] = p - 360;
    SVarioLeft[1] = p;
    // Provisional: the upper limit is placed further down, where this width is set again.
    SVarioWidth[1] = SVarioLeft[2] - p;
    LVarioLeft[0] = p - 2.5f * h;
    // The caption is more than display: cmdOk_Click reads the limit back from this text, so it
    // must start with the number.
    LVario[0]->setText(QString::fromStdString(Formatea_Numero(vario_value(p), "##0.0")));
    const float q = VarioPos(UmbralVarioSubida);
    CVarioLeft[1] = q - 10;
    SVarioLeft[2] = q;
    SVarioWidth[2] = 4200 - q;
    SVarioWidth[1] = q - SVarioLeft[1];
    LVarioLeft[1] = q + 0.5f * h;
    LVario[1]->setText(QString::fromStdString(Formatea_Numero(vario_value(q), "#0.0")));
    // The label positions are kept in twips and turned to pixels here; 480 twips is 32 pixels from
    // the top.
    for (int i = 0; i < 2; ++i) LVario[i]->move(static_cast<int>(LVarioLeft[i] / kTwips), 480 / kTwips);
    FVario->update();
}

// Takes the marker whose left edge is nearer to the click, the upper one on a tie, and moves it
// there at once. With edges at 1000 and 3000, a click at 1800 takes the lower.
void frmSelectDevice::Elige_Umbral_Vario(float x) {
    MarcadorVario = std::abs(x - CVarioLeft[0]) < std::abs(x - CVarioLeft[1]) ? 0 : 1;
    Mueve_Umbral_Vario(x);
}

void frmSelectDevice::Mueve_Umbral_Vario(float x) {
    // No marker is held between a release and the next press, so stray mouse moves change nothing.
    if (MarcadorVario < 0) return;
    // Dragging beyond the gauge stops at its ends, which keeps the limits within -10 and 10.
    x = std::clamp(x, kGaugeLow, kGaugeHigh);
    const float h = static_cast<float>(fontMetrics().horizontalAdvance(QLatin1Char('H')) * kTwips);
    if (MarcadorVario == 0) {
        // The lower limit may meet the upper one but not pass it, so the middle bar's width cannot
        // become negative. With the upper at 2280, a drag to 3000 stops at 2280.
        x = std::min(x, SVarioLeft[2]);
        CVarioLeft[0] = x - 20;
        SVarioWidth[0] = x - 360;
        SVarioLeft[1] = x;
        SVarioWidth[1] = SVarioLeft[2] - x;
        LVarioLeft[0] = x - 2.5f * h;
        LVario[0]->setText(QString::fromStdString(Formatea_Numero(vario_value(x), "##0.0")));
    } else {
        // The mirror case: the upper limit stops at the lower one.
        x = std::max(x, SVarioLeft[1]);
        CVarioLeft[1] = x - 10;
        SVarioLeft[2] = x;
        SVarioWidth[2] = 4200 - x;
        // The middle bar belongs to both limits, so it is resized whichever marker moves.
        SVarioWidth[1] = x - SVarioLeft[1];
        LVarioLeft[1] = x + 0.5f * h;
        LVario[1]->setText(QString::fromStdString(Formatea_Numero(vario_value(x), "#0.0")));
    }
    LVario[MarcadorVario]->move(static_cast<int>(LVarioLeft[MarcadorVario] / kTwips), 480 / kTwips);
    FVario->update();
}

void frmSelectDevice::Libera_Umbral_Vario() { MarcadorVario = -1; }

// Translates the gauge widget's events into the press, drag and release steps of the markers.
// Returning true consumes the event, and other kinds go on to the widget.
bool frmSelectDevice::vario_event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Pixels become twips before use: a press at pixel 152 is 2280 twips, the position of 0.
        Elige_Umbral_Vario(static_cast<float>(static_cast<QMouseEvent*>(event)->position().x() * kTwips));
        return true;
    case QEvent::MouseMove:
        Mueve_Umbral_Vario(static_cast<float>(static_cast<QMouseEvent*>(event)->position().x() * kTwips));
        return true;
    case QEvent::MouseButtonRelease:
        Libera_Umbral_Vario();
        return true;
    case QEvent::Paint: {
        // Painting on the widget from outside its own class works here because its paint event is
        // being delivered at this moment.
        QPainter painter(FVario);
        const auto px = [](float twips) { return static_cast<int>(twips / kTwips); };
        const QColor bars[] = {QColor(0, 160, 0), QColor(0, 80, 0), QColor(0, 160, 0)};
        for (int i = 0; i < 3; ++i)
            painter.fillRect(px(SVarioLeft[i]), px(270), px(SVarioWidth[i]), px(150), bars[i]);
        const float widths[] = {100, 105};
        // The markers are drawn after the bars to lie on top. They run from pixel 16 to 30 and the
        // bars from 18 to 28, so they stand out by 2 pixels above and below.
        for (int i = 0; i < 2; ++i)
            painter.fillRect(px(CVarioLeft[i]), px(240), px(widths[i]), px(210), Qt::black);
        return true;
    }
    default: return false;
    }
}

void frmSelectDevice::Llena_Adaptadores() {
    // Clearing and refilling change the current index, so cboAdapter_Click can run in between with
    // -1 or 0; Llena_Modos copes with both.
    cboAdapter->clear();
    for (const AdapterInfo& a : Adapters) cboAdapter->addItem(to_qt(a.description));
    cboAdapter->setCurrentIndex(CurrentAdapter);
}

void frmSelectDevice::Llena_Dispositivos(int /*adapter*/) {
    // The GL device is always the hardware one; there is no reference rasterizer to be on.
    cboDevice->clear();
    cboDevice->addItem(QStringLiteral("HAL"));
    cboDevice->addItem(QStringLiteral("REF"));
    // Position carries the meaning: the code that reads this box takes index 1 as device type 2
    // and everything else as type 1.
    cboDevice->setCurrentIndex(0);
}

// Lists the adapter's modes and shows the saved one in the edit text. Index and text may differ
// afterwards: the index follows the adapter's CurrentMode, the text follows the saved size.
void frmSelectDevice::Llena_Modos(int adapter, int /*device_type*/) {
    cboFullScreenMode->clear();
    // An empty adapter list gives index -1, which ends here with the modes cleared.
    if (adapter < 0 || adapter >= static_cast<int>(Adapters.size())) return;
    const AdapterInfo& info = Adapters[static_cast<size_t>(adapter)];
    // 0 is ambiguous: either the first mode matched or none did. saved_is_first below tells the
    // two apart.
    int sel = 0;
    for (size_t i = 0; i < info.modes.size(); ++i) {
        const DisplayMode& m = info.modes[i];
        cboFullScreenMode->addItem(QString::fromStdString(display_mode_text(m)));
        // Width, height and format must all agree; when several entries do, the last one wins.
        if (static_cast<int32_t>(m.width) == AnchoPantalla && static_cast<int32_t>(m.height) == AltoPantalla &&
            static_cast<int32_t>(m.format) == FormatoPantalla)
            sel = static_cast<int>(i);
    }
    if (info.modes.empty()) return;
    cboFullScreenMode->setCurrentIndex(info.CurrentMode);
    // The saved size is also the simulator's window size: a mode this screen lacks is shown as
    // it is and kept, not swapped for the first one, unless the pilot picks another.
    const DisplayMode& first = info.modes[0];
    const bool saved_is_first = static_cast<int32_t>(first.width) == AnchoPantalla &&
                                static_cast<int32_t>(first.height) == AltoPantalla &&
                                static_cast<int32_t>(first.format) == FormatoPantalla;
    // A saved 1280 by 720 that is not in the list is shown as text only. Without a usable saved
    // size the first mode's text is shown.
    if (sel == 0 && !saved_is_first && AnchoPantalla > 0 && AltoPantalla > 0) {
        const DisplayMode saved{static_cast<uint32_t>(AnchoPantalla), static_cast<uint32_t>(AltoPantalla), 0,
                                static_cast<Format>(FormatoPantalla)};
        cboFullScreenMode->setEditText(QString::fromStdString(display_mode_text(saved)));
        return;
    }
    // setEditText changes the text and leaves the index on the current mode.
    cboFullScreenMode->setEditText(cboFullScreenMode->itemText(sel));
}

void frmSelectDevice::cboAdapter_Click() {
    Llena_Modos(cboAdapter->currentIndex(), cboDevice->currentIndex() == 1 ? 2 : 1);
}

void frmSelectDevice::enable_nmea_group(bool on) {
    // The children are listed besides the frame because a widget disabled by its own call stays
    // disabled when its parent is enabled again.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame4, Label3, Label4, Label5, Port, Settings, TtNMEA, List1})
        w->setEnabled(on);
}

// Stored at once, without waiting for OK; the snapshot takes it back on Cancel.
void frmSelectDevice::cInvert_Click() { InvertirWebcam = cInvert->isChecked(); }

void frmSelectDevice::CNMEA_Click() {
    if (!Cargado) return;
    // The setting is flipped, not read from the box, so this must run exactly once for a toggle.
    // cmdOk_Click later stores the state of the box itself.
    SalidaNMEA = !SalidaNMEA;
    enable_nmea_group(SalidaNMEA);
}

void frmSelectDevice::CSwapTrimmerLever_Click() {
    // The fourth row serves two uses, and its title follows the one chosen.
    const bool on = CSwapTrimmerLever->isChecked();
    FrameDevice[4]->setTitle(on ? QStringLiteral("Brakes") : QStringLiteral("Trimmer"));
    IntercambiaTrimPalanca = on;
}

// The list index counts from 0 and the driver number from 1, so no selection, -1, becomes 0.
void frmSelectDevice::CVideo_Click() { DriverCaptura = static_cast<int16_t>(CVideo->currentIndex() + 1); }

void frmSelectDevice::cWebCam_Click() {
    // Turning the camera on needs a driver number, so the first is taken when none is set.
    if (cWebCam->isChecked() && DriverCaptura == 0) DriverCaptura = 1;
}

void frmSelectDevice::CKeyDefinition_Click() {
    // The key editor saves its own file, and the snapshot does not hold its data, so Cancel in
    // this dialog does not undo it.
    open_key_definition(this);
}

void frmSelectDevice::optRenderingMode_Click() { cboFullScreenMode->setEnabled(optRenderingMode[1]->isChecked()); }

// The slider is in metres, with 1609 to the mile: 20000 is shown as 20.0 Km and 12.4 M.
void frmSelectDevice::HScroll1_Cambia() {
    const double v = HScroll1->value();
    LDistanceVision->setText(QString::fromStdString(Formatea_Numero(v / 1000, "##0.0") + " Km - " +
                                                    Formatea_Numero(v / 1609, "##0.0") + " M"));
}

void frmSelectDevice::HScroll2_Cambia() {
    // Metres to feet by 0.3048: a gap of 200 is shown as 656 ft.
    const double v = HScroll2->value();
    LTreeGap->setText(QString::fromStdString(Formatea_Numero(v, "###0") + " m - " +
                                             Formatea_Numero(v / 0.3048, "###0") + " ft"));
}

void frmSelectDevice::HDeathZone_Cambia() {
    // Whole division drops the hundredths, so 250 is shown as 2, the same value cmdOk_Click
    // stores.
    LDeathZone->setText(QStringLiteral("Death zone = %1").arg(HDeathZone->value() / 100));
}

void frmSelectDevice::HSensitivity_Cambia(int row) {
    // A slider at 3000 gives 1 + 1000 / 4000 = 1.25.
    const double s = 1 + (HSensitivity[row]->value() - 2000) / 4000.0;
    LSensitivity[row]->setText(QString::fromStdString("Sens. +" + Formatea_Numero(s, "0.00")));
}

// Checks the two typed numbers, stores the controls in the globals, remakes the device if needed,
// saves the settings file and closes. It returns false, with the dialog still open, when a number
// is refused or the file cannot be written.
bool frmSelectDevice::cmdOk_Click() {
    // The camera test ends here even if OK is then refused.
    Timer1->stop();
    capture.disconnect();
    // Refused before anything is applied, so a refusal leaves every global as it was.
    long long port = 0, interval = 0;
    // The upper bounds are those of the types the values are stored in, so the casts further down
    // lose nothing.
    if (!whole_number(Port->text(), 0, std::numeric_limits<int16_t>::max(), port)) {
        message_box("The NMEA port must be a whole number from 0 to 32767.", MessageButtons::Ok);
        return false;
    }
    if (!whole_number(TtNMEA->text(), 0, std::numeric_limits<int32_t>::max(), interval)) {
        message_box("The NMEA time interval must be a whole number of milliseconds from 0 to 2147483647.",
                    MessageButtons::Ok);
        return false;
    }

    // The limits come from the captions, not from the marker positions, so they are stored as
    // rounded for display.
    UmbralVarioBajada = leading_number(LVario[0]->text());
    UmbralVarioSubida = leading_number(LVario[1]->text());

    PuertoNMEA = static_cast<int16_t>(port);
    AjustesSerie = from_qt(Settings->text());
    IntervaloNMEA = static_cast<int32_t>(interval);
    SalidaNMEA = CNMEA->isChecked();
    // Sized before the loop, because the loaded array may have held fewer flags than there are
    // sentences.
    NMEASentenceOn.redim(kSentenceCount);
    for (int i = 1; i <= kSentenceCount; ++i) NMEASentenceOn[i] = List1->item(i - 1)->isSelected() ? 1 : 0;

    AltimetroSobreSuelo = !CAGL->isChecked();
    // Without a choice in the box this stores -1, which the next load again shows as no choice.
    Dificultad = static_cast<int16_t>(CDifficulty->currentIndex());
    VerEdificios = CBuildings->isChecked();
    OpcionSwitch = CSwitch->isChecked();
    RuedaGas = CWheelforGas->isChecked();
    SinJugadores = CNoPlayers->isChecked();
    VerNubes = CClouds->isChecked();
    SombraNubes = CCloudShadow->isChecked();
    SombraPanel = CPanelShadow->isChecked();
    LanzaTorno = CWinch->isChecked();
    ProcedimientoSalida = CStarting->isChecked();
    ImperialUnits = CImperial->isChecked();
    CandadoVelocidad = CPadlockSpeed->isChecked();
    SinIntro = !CMovie->isChecked();
    UsarMeteo = CWeather->isChecked();
    UsarWebcam = cWebCam->isChecked();
    InvertirWebcam = cInvert->isChecked();

    ZonaMuerta = static_cast<float>(HDeathZone->value() / 100);
    // atoi stops at the first character that is no digit: "512x512" gives 512, and "Default" gives
    // 0, stored as -1.
    const int size = std::atoi(CFotos->currentText().toStdString().c_str());
    TamTextura = size == 0 ? -1 : size;

    // The device is made again only for a new screen or device type; a new window mode alone
    // is stored for the flight.
    const int adapter = cboAdapter->currentIndex() >= 0 ? cboAdapter->currentIndex() : CurrentAdapter;
    const int device_type = cboDevice->currentIndex() == 1 ? 2 : 1;
    const bool adapter_changed = adapter != CurrentAdapter;
    const bool device_changed = device_type == 2;   // the reference device is never the one in use
    const bool full_screen = optRenderingMode[1]->isChecked();
    Windowed = !full_screen;
    if (adapter_changed || device_changed) {
        if (full_screen)
            D3DInit_ResetFullscreen(adapter, cboFullScreenMode->currentIndex(), device_type);
        else
            D3DInit_ResetWindowed(adapter, device_type);
    }

    DistanciaVision = static_cast<float>(HScroll1->value());
    DistanciaArboles = static_cast<float>(HScroll2->value());
    // The inverse of the loading formula: 3000 goes back to 1.25. Rows missing from the array are
    // skipped, as they were on loading.
    for (int i = 1; i <= 3; ++i)
        if (Sensibilidad.contains(i))
            Sensibilidad[i] = static_cast<float>((HSensitivity[i]->value() - 2000) / 4000.0 + 1);

    // Only a mode the pilot picked is stored: the list's index is the screen's current mode,
    // which need not be the saved one the list shows.
    const int mode = cboFullScreenMode->currentIndex();
    if (mode_picked_) D3DInit_SelectMode(mode);

    // A settings file that cannot be written is said, and the dialog stays for another try or
    // Cancel (which puts the values of this visit back).
    // The session host shares the file but is no setting of this dialog: the menu's start-up
    // puts its default address in its place, which OK must not store over the file's.
    const std::string session_host = ServidorSesion;
    // When the file holds no host, the present one is written.
    if (const std::optional<std::string> stored = session_host_in_settings_file()) ServidorSesion = *stored;
    const bool saved = Escribe_Ini();
    // Put back before the result is looked at, so the running value survives a failed save as
    // well.
    ServidorSesion = session_host;
    if (!saved) {
        say_not_written("The settings file", "\\Vant.ini", errno);
        return false;
    }
    // Must be set before close, which runs closeEvent directly; otherwise the snapshot would
    // overwrite the settings just saved.
    applied_ = true;
    close();
    return true;
}

// The undoing is left to closeEvent, so this button and the window's close box behave alike.
void frmSelectDevice::cmdCancel_Click() { close(); }

// Esc is Cancel, as on every other window of the menu.
void frmSelectDevice::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) cmdCancel_Click();
    else if (!press_default(*cmdOk, event)) QWidget::keyPressEvent(event);
}

void frmSelectDevice::closeEvent(QCloseEvent* event) {
    // Cancel and the close box keep nothing of this visit, not even what the immediate
    // handlers stored, so no later writer of the settings file saves a cancelled edit.
    Timer1->stop();
    capture.disconnect();
    // The restore comes before the main window is given back, so code run by that hook already
    // sees the old values.
    if (!applied_) before_.restore();
    RamaCarrera.clear();
    if (menu_hooks.give_back_main_window) menu_hooks.give_back_main_window();
    // Cleared now and not just in the destructor, since deletion comes later and a new dialog may
    // be opened before it.
    if (settings_dialog == this) settings_dialog = nullptr;
    event->accept();
}

}  // namespace vant
