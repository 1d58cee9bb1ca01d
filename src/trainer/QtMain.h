#pragma once

// The trainer's start: fills the competition catalogue, installs the openers
// of the set-up and quiz windows and shows the competition window. The program
// then runs as long as one of its windows is open.
void Main();
