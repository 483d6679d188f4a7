#include "program_windows.h"

#include "form1.h"
#include "form3.h"
#include "form4.h"
#include "platform.h"

namespace nuvaro {

ProgramWindows::ProgramWindows(Platform& platform, ProgramState& program)
    : m_platform(platform), m_program(program) {}

bool ProgramWindows::ShowMainWindow() {
    auto* window = new Form1(m_platform, m_program, *this);
    if (!window->Load()) {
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
