#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The window "О программе": name, version, year, the link to the manual and the licence of the
// bundled dictionaries. The caller shows it with exec().
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    // manualFileName: the manual the link opens (none when empty: the link is shown disabled).
    explicit TAboutForm(const QString& manualFileName, QWidget* parent = nullptr);
    // The manual beside the program.
    explicit TAboutForm(QWidget* parent = nullptr);

    // The application's version, else the one compiled in.
    static QString VersionText();
    // The licence of the default dictionaries, as shipped with them.
    static QString DictionaryLicence();

    QLabel* lbl_AppName = nullptr;
    QLabel* lbl_AppVersion = nullptr;
    QLabel* lbl_AppDate = nullptr;
    QLabel* lbl_Manual = nullptr;
    QLabel* lbl_Dictionaries = nullptr;
    QPlainTextEdit* mem_Licence = nullptr;
    QPushButton* btn_Ok = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetLinkColor(const QColor& color);

    QString fManualFileName;
};
