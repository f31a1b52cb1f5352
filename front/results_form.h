#pragma once
// FReport, the window of a competition's results: class buttons, one button per day plus
// "Overall", the "Handicaps" box of the overall page and "Reset", laid out around a monospaced
// table whose heading decides the window's width.
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

namespace vant {

class FReport : public QWidget {
public:
    FReport();
    ~FReport() override;

    void Form_Load();
    void CClass_Click(int i);
    void CDay_Click(int i);
    void CHandicap_Click();
    void CReset_Click();
    void Dibuja_Resultados();
    void Lee_Resultados();
    void Overall();
    // W and H of the layout, in twips.
    int32_t W() const;
    int32_t H() const;

    QPlainTextEdit* List1 = nullptr;
    QLabel* Label1 = nullptr;                // class and competition
    QLabel* Label2 = nullptr;                // column heading
    QLabel* Label3 = nullptr;                // day caption
    std::array<QPushButton*, 4> CClass{};    // 1..3
    std::array<QPushButton*, 12> CDay{};     // 1..10 the days, 11 "Overall"
    QCheckBox* CHandicap = nullptr;
    QPushButton* CReset = nullptr;
    QLabel* Image1 = nullptr;

    int16_t DiaTabla = 1;       // 1..10, 11 the overall page; 0 while no day is written
    int16_t ClaseTabla = 1;
    std::string NombreClase;
    int16_t PilotosPorDia = 0;

    static const QColor kChosen, kNotChosen, kNotFlown;
    // The colour a class or day button was last given.
    static QColor button_colour(const QPushButton* button);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;   // Esc closes

private:
    void centre(QLabel* label);
    int inner_offset() const;   // from the table box's left edge to its text, pixels
};

// The open results form, or nullptr.
extern FReport* results_form;

class FVantMenu;
// The sub-menu's "Contest" entry: the day report in the main window's book list.
void Lee_Contest(FVantMenu& menu);
// The sub-menu's "Results" entry: the main window is disabled and the results form shown (not
// modal); closing the form enables the main window again.
void open_results_form();

}  // namespace vant
