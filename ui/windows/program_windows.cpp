/*
 * Builds each window on the heap and shows it; only the main one is loaded first, and a failed
 * load ends the program and returns false.
 */
#include "ui/windows/program_windows.h"

#include "ui/common/platform.h"
#include "ui/main/form1.h"
#include "ui/windows/form3.h"
#include "ui/windows/form4.h"

namespace nuvaro {

ProgramWindows::ProgramWindows(Platform& platform, ProgramState& program)
    : m_platform(platform), m_program(program) {}

bool ProgramWindows::ShowMainWindow() {
    auto* window = new Form1(m_platform, m_program, *this);
    if (!window->Load()) {
        // The window was never shown, so nothing else would free it here.
        delete window;
        m_platform.EndProgram();
        return false;
    }
    window->show();
    return true;
}

void ProgramWindows::ShowContractorsWindow() { (new Form4(m_platform, *this))->show(); }

void ProgramWindows::ShowAboutWindow() { (new Form3(m_platform, *this))->show(); }

}  // namespace nuvaro
