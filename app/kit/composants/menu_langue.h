#pragma once

class QMenu;
class QWidget;

// The one language menu ("Français" / "English", the current one checked),
// shared by the shell's top bar and both tills. It fills itself each time it
// opens; a choice calls LangueInterface::changer.
QMenu* creerMenuLangue(QWidget* parent);
// Refills a menu made by creerMenuLangue (also done before every showing).
void remplirMenuLangue(QMenu* menu);
