#pragma once

#include "platform/forms/Form.h"

#include <QString>
#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The About box: the program's name, icon and version number over its band picture.
class frmAbout : public platform::Form {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    // "1.00": major, "." and the minor number in two digits, then "." and the revision in four
    // digits unless it is 0.
    static QString fVersionText(int vintMajor, int vintMinor, int vintRevision);

    QPushButton* cmdOK = nullptr;
    QFrame* picVersion = nullptr;
    QWidget* Image1 = nullptr;
    QWidget* imgImage = nullptr;
    std::array<QLabel*, 4> lblAppName{}; // (2) and (3)
    std::array<QLabel*, 2> lblVersionTitle{};
    std::array<QLabel*, 2> lblVersionNo{};
    QWidget* imgVersion = nullptr;

    void cmdOK_Click();

protected:
    void Form_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;
};
