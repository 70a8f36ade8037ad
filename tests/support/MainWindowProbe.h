#pragma once
// The main window's own state, which tests set up and check.
#include "main/frmHueloom.h"

class MainWindowProbe {
public:
    explicit MainWindowProbe(frmHueloom& form) : m_form(form) {}
    DocumentState& state() const { return m_form.m_state; }
    CellClipboard& clipboard() const { return m_form.m_clipboard; }

private:
    frmHueloom& m_form;
};

inline MainWindowProbe probe(frmHueloom& form) { return MainWindowProbe(form); }
