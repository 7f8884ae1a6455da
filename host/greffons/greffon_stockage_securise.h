#pragma once

#include <memory>

class RegistreCanaux;
class StockageSecurise;

// The secure-storage channel over a store (the keyring in the program).
void installerStockageSecurise(RegistreCanaux& registre, std::shared_ptr<StockageSecurise> stockage);
