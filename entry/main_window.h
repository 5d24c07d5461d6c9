#pragma once
// The main window: the entry form of one label, its label data and status line, and the
// buttons. Built from its layout table (main_window_layout.cpp); the handlers hold the
// behaviour.
#include "print/printing_state.h"
#include "print/label_page.h"

#include <QMainWindow>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class RoundRectangle;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and its controls; runs no handler (Event_Open is not run here).
    MainWindow();
    ~MainWindow() override;

    // The one main window of the run. The first call makes it: builds it, runs Event_Open
    // and shows it. Later calls give the same window while it exists.
    static MainWindow* instance();
    // The main window if one exists, else null; makes none.
    static MainWindow* existing();

    // The menu bar that a main window shows, given by the application at start-up (the
    // application's menu bar). Without one the window has no menu bar.
    static void setMenuBarSource(std::function<QMenuBar*()> source);

    // The remembered vendor values (see the vendor data file).
    QString pVendorID;
    QString pMadeIn;

    // The content area's size; the menu bar, where there is one, lies above it.
    static constexpr int kContentWidth = 648;
    static constexpr int kContentHeight = 670;

    // The controls, in creation order, each named as in the layout.
    RoundRectangle* RoundRectangle9 = nullptr;
    QPushButton* TestData = nullptr;
    QPushButton* Calculate = nullptr;
    QPushButton* PrintTextOnly = nullptr;
    QPushButton* PrintBatch = nullptr;
    QPushButton* PrintLabels = nullptr;
    QPushButton* StartOver = nullptr;
    RoundRectangle* RoundRectangle4 = nullptr;
    QLabel* StaticText4 = nullptr;
    QLineEdit* QTY = nullptr;
    QLabel* StaticText2 = nullptr;
    QLineEdit* US_SKU = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Partial_Qty = nullptr;
    QLineEdit* SAP_MatNum = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* PO_Number = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* VendorID = nullptr;
    QLineEdit* Made_In = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Description = nullptr;
    RoundRectangle* RoundRectangle3 = nullptr;
    RoundRectangle* RoundRectangle8 = nullptr;
    QLabel* ErrMess = nullptr;
    RoundRectangle* RoundRectangle7 = nullptr;
    QLabel* StaticText9 = nullptr;
    QLineEdit* US_StockNum = nullptr;
    QLabel* StaticText11 = nullptr;
    QLineEdit* WQ = nullptr;
    QLineEdit* NumSpaces = nullptr;
    QLabel* StaticText15 = nullptr;
    QLabel* StaticText17 = nullptr;
    QLineEdit* Destination = nullptr;
    QLabel* StaticText12 = nullptr;
    QLineEdit* DC = nullptr;
    QLabel* StaticText13 = nullptr;
    RoundRectangle* RoundRectangle6 = nullptr;
    QLabel* StaticText8 = nullptr;
    QLabel* StaticText7 = nullptr;
    QComboBox* ProdLocPrefix = nullptr;
    QLabel* StaticText5 = nullptr;
    QLabel* StaticText14 = nullptr;
    QLineEdit* PD_Year = nullptr;
    QLineEdit* PD_Month = nullptr;
    QLineEdit* PD_Day = nullptr;
    QLabel* StaticText6 = nullptr;
    QComboBox* RecLoc = nullptr;
    QLabel* StaticText16 = nullptr;
    RoundRectangle* RoundRectangle1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* Version = nullptr;
    RoundRectangle* RoundRectangle2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label11 = nullptr;

    // The button handlers.
    void TestData_Action();
    void Calculate_Action();
    void PrintTextOnly_Action();
    void PrintBatch_Action();
    void PrintLabels_Action();
    // The texts that the print commands print, as the fields stand now.
    print::LabelFields labelFields() const;
    void StartOver_Action();

    // The text field handlers: each gets the field whose text changed.
    void QTY_TextChange(QLineEdit* field);
    void US_SKU_TextChange(QLineEdit* field);
    void Partial_Qty_TextChange(QLineEdit* field);
    void SAP_MatNum_TextChange(QLineEdit* field);
    void PO_Number_TextChange(QLineEdit* field);
    void PD_Year_TextChange(QLineEdit* field);
    void PD_Month_TextChange(QLineEdit* field);
    void PD_Day_TextChange(QLineEdit* field);

    // The entries of the window's menu bar, found by name; null when the window has no
    // menu bar. A menu's entry is its menu action.
    QAction* FileMenu() const;
    QAction* SetupPageSetup() const;
    QAction* UntitledSeparator0() const;
    QAction* FileQuit() const;
    QAction* EditMenu() const;
    QAction* EditUndo() const;
    QAction* UntitledMenu1() const;
    QAction* EditCut() const;
    QAction* EditCopy() const;
    QAction* EditPaste() const;
    QAction* EditClear() const;
    QAction* UntitledSeparator() const;
    QAction* SaveVendor() const;
    QAction* UntitledMenu0() const;
    QAction* EditSelectAll() const;
    QAction* AboutMenu() const;
    QAction* AboutRevision14() const;

    // Window events.
    void Event_Open();
    void Event_Close();
    void Event_EnableMenuItems();

    // The colour of a label's text (the status line's colour).
    static QColor textColor(const QLabel* label);
    static void setTextColor(QLabel* label, const QColor& colour);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Builds the window from its layout table.
    void Layout();
    void CreateControls();
    void wireHandlers();
    // The enabling rule of the text field handlers: "Calculate" is enabled when none of
    // `required` is empty; then four label data fields are emptied.
    void applyEnablingRule(std::initializer_list<const QLineEdit*> required);
    QAction* menuEntry(const char* name) const;

    // "Print Label" and "Text Only", disabled while a print command prints.
    std::optional<print::ControlsDisabled> printCommandsHeld_;

    static MainWindow* s_instance;
};
