#pragma once

// The quiz window. Shows a new quiz window on the current test (QuesitiTest);
// when it closes it releases the test and shows the set-up window again.
void MostraFinestraQuiz();
