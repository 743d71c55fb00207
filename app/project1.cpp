// The program's entry: the application object, its title, the main window and the event loop.
#include "Unit1.h"

int main() {
    ui::Application.Initialize();
    ui::Application.Title = "Trulvane";
    ui::Application.CreateForm(Form1);
    ui::Application.Run();
    return 0;
}
