#pragma once

// Resource numbers of the program (corvelle_desktop.rc).
#define IDI_ICONE_PROGRAMME 101
