#pragma once
// Tests: the CUPS client of the calling thread made to read CUPS_SERVER again at its next
// request. Once it has asked a scheduler (for the toolkit's print support, say) it keeps that
// one, whatever the variable names later.
namespace plat::testing {

void rereadCupsServer();

}  // namespace plat::testing
