// Taking the movie out of the player: snapshot, print and save a copy.
#include "RovanaDlg.h"

void CRovanaDlg::OnSnapshot() {}
void CRovanaDlg::OnPrintImage() {}
void CRovanaDlg::OnFileSave() {}
