#pragma once
// The main window shown and active, with the grid focused, and the few grid moves the edit and
// colour-dialog tests share.
#include "TestFolder.h"
#include "platform/grid/FlexGrid.h"
#include "support/GridCells.h"
#include "support/MainWindowProbe.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class EditWindowFixture : public ::testing::Test {
protected:
    TestFolder folder;
    std::unique_ptr<frmHueloom> form;
    platform::FlexGrid* grid = nullptr;

    void SetUp() override {
        form = std::make_unique<frmHueloom>();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        grid = probe(*form).flxColor;
        focus(grid);
    }

    // The user works in this control of the active main window.
    void focus(QWidget* control) {
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        control->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_EQ(QApplication::focusWidget(), control);
    }
    void select(int col, int row, int colSel, int rowSel) {
        grid->SetRow(row);
        grid->SetCol(col);
        grid->SetRowSel(rowSel);
        grid->SetColSel(colSel);
    }
    std::int32_t cell(int col, int row) {
        return gridcells::ValueAt(probe(*form).palette(), col, row);
    }
};
