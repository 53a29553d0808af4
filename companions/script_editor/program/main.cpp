// The program QVmacro4test: the macro script editor's window until it is closed.
#include <memory>

#include "companions/script_editor/MacroTest.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"

int main() {
    plat::Application::ensure();
    new Tos();
    auto form = std::make_unique<TmacroTestForm>();
    plat::Application::setMainForm(form.get());
    form->show();
    plat::Application::run();
    plat::Application::setMainForm(nullptr);
    return 0;
}
