#pragma once
// frmSelectDevice, the settings dialog: every setting of "\Vant.ini" in one window. OK copies the
// controls into the settings globals and writes the file; Cancel and the close box put back every
// global the dialog touched while it was open.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/video/video_capture.h"
#include "records/records.h"

namespace vant {

// The settings globals the dialog can change, taken when it opens.
struct SettingsSnapshot {
    bool Windowed;
    int32_t AnchoPantalla, AltoPantalla, FormatoPantalla;
    float DistanciaVision, DistanciaArboles;
    bool VerNubes, SombraNubes, LanzaTorno, ProcedimientoSalida, SinJugadores, CandadoVelocidad;
    bool ListaCompletaDispositivos;
    OneBasedTable<int16_t> EjesJoystick, OpcionesEjes, EjesUsados;
    OneBasedTable<float> Sensibilidad;
    bool IntercambiaTrimPalanca, ImperialUnits;
    int16_t PuertoNMEA;
    std::string AjustesSerie;
    bool SalidaNMEA, AltimetroSobreSuelo;
    float UmbralVarioBajada, UmbralVarioSubida;
    bool VerEdificios, OpcionSwitch;
    int32_t IntervaloNMEA;
    OneBasedTable<int16_t> NMEASentenceOn;
    bool SombraPanel;
    int16_t Dificultad;
    bool SinIntro;
    int32_t TamTextura;
    bool UsarMeteo, RuedaGas, UsarWebcam, InvertirWebcam;
    int16_t DriverCaptura;
    float ZonaMuerta;

    static SettingsSnapshot take();
    void restore() const;
};

class frmSelectDevice : public QWidget {
public:
    frmSelectDevice();
    ~frmSelectDevice() override;

    void Form_Load();
    // False when a field is refused: the message is shown and the dialog stays open.
    bool cmdOk_Click();
    void cmdCancel_Click();

    // Immediate handlers.
    void cInvert_Click();
    void CNMEA_Click();
    void CSwapTrimmerLever_Click();
    void CVideo_Click();
    void cWebCam_Click();
    void CKeyDefinition_Click();
    void optRenderingMode_Click();
    void HScroll1_Cambia();
    void HScroll2_Cambia();
    void HDeathZone_Cambia();
    void HSensitivity_Cambia(int row);

    // The vario gauge, in twips of FVario: 360 is -10 m/s, 4200 is +10 m/s.
    static float VarioPos(float v);
    void IniciaVario();
    void Elige_Umbral_Vario(float x);
    void Mueve_Umbral_Vario(float x);
    void Libera_Umbral_Vario();
    QWidget* FVario = nullptr;
    std::array<float, 2> CVarioLeft{};                     // the markers
    std::array<float, 3> SVarioLeft{}, SVarioWidth{};      // below, between and above the limits
    std::array<float, 2> LVarioLeft{};
    int MarcadorVario = -1;

    // The webcam test: the live picture, the brightest spot of its middle line as the head.
    void Prueba_WebCam();
    void Timer1_Timer();
    QLabel* Picture1WebCam = nullptr;
    QTimer* Timer1 = nullptr;
    std::array<float, 2> PosicionCabeza{};
    VideoCapture capture;

    // The display lists: screens as adapters, the menu device's display modes.
    void Llena_Adaptadores();
    void Llena_Dispositivos(int adapter);
    void Llena_Modos(int adapter, int device_type);
    void cboAdapter_Click();

    // The joystick rows: 1 roll, 2 pitch, 3 rudder, 4 trimmer or brakes.
    void InitDirectInput();
    void Pone_Axis(int row);
    void lstJoySticks_Click(int row, int index);
    void Combo1_Click(int row, int index);
    void Borra_Eje_Tecla(int row, int key_code);
    void Borra_Eje_Letra(int row, int character);
    void CFullDeviceList_Click();
    std::vector<JoystickInfo> ListaDispositivos;   // numbered from 1 as the simulator numbers them

    std::array<QRadioButton*, 2> optRenderingMode{};
    QComboBox *cboAdapter = nullptr, *cboDevice = nullptr, *cboFullScreenMode = nullptr;
    QScrollBar *HScroll1 = nullptr, *HScroll2 = nullptr, *HDeathZone = nullptr;
    QLabel *LDistanceVision = nullptr, *LTreeGap = nullptr, *LDeathZone = nullptr;
    QCheckBox *CClouds = nullptr, *CCloudShadow = nullptr, *CBuildings = nullptr, *CPanelShadow = nullptr,
              *CWeather = nullptr, *CMovie = nullptr, *CNMEA = nullptr, *CAGL = nullptr, *CNoPlayers = nullptr,
              *CImperial = nullptr, *CWinch = nullptr, *CStarting = nullptr, *cWebCam = nullptr,
              *cInvert = nullptr, *CWheelforGas = nullptr, *CFullDeviceList = nullptr,
              *CSwapTrimmerLever = nullptr, *CPadlockSpeed = nullptr, *CSwitch = nullptr;
    QComboBox *CFotos = nullptr, *CDifficulty = nullptr, *CVideo = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLabel *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QLineEdit *Port = nullptr, *Settings = nullptr, *TtNMEA = nullptr;
    QListWidget* List1 = nullptr;
    std::array<QLabel*, 2> LVario{};
    QPushButton *Command1 = nullptr, *CKeyDefinition = nullptr, *cmdOk = nullptr, *cmdCancel = nullptr;
    // Rows 1..4 (index 0 unused); the sensitivity sliders exist for rows 1..3.
    std::array<QGroupBox*, 5> FrameDevice{};
    std::array<QComboBox*, 5> lstJoySticks{}, Combo1{};
    std::array<QScrollBar*, 4> HSensitivity{};
    std::array<QLabel*, 4> LSensitivity{};

    bool Cargado = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool vario_event(QEvent* event);
    Input& input();
    std::unique_ptr<Input> own_input_;   // when the program installed no input layer
    void enable_nmea_group(bool on);
    SettingsSnapshot before_{};
    bool mode_picked_ = false;   // the pilot chose an entry of the mode list
    bool applied_ = false;
};

// One step of the head tracking on a frame: the brightness-weighted centre of 33 samples of the
// middle line, its deviation doubled (mirrored when invert), averaged into head. False, and head
// untouched, for a black line. Samples outside the picture count as black.
bool track_head(const VideoFrame& frame, bool invert, std::array<float, 2>& head);

// The open dialog, or null.
extern frmSelectDevice* settings_dialog;
// Opens the dialog, not modal, as the menu's "Configuration" entry and the first login do.
void open_settings_dialog();

}  // namespace vant
