#include "batch/help_text.h"

namespace pricemaps::batch {

std::string_view HelpText() {
  return R"(Usage: pricemaps-batch [OPTION]... COMMAND [ARG]... [OPTION]...

Runs the pricemaps model without windows. The model starts from the program's start values
(mu 2.3, sigma 1, KK 20, s 13, every c 0.04, every d 0.91, alpha 0.2), applies the options in the
order given, builds the target law and the chain, the up/down split and the maps as the lognormal
window's "Continue" does, and runs one command. Tables are printed on standard output as
comma-separated values; numbers are written in the shortest form that reads back exactly.

Options may stand before or after the command; "--" ends the options, so that every later word
belongs to the command.

Options (each may be given as "--option VALUE" or "--option=VALUE"):
  --load FILE          read the inputs of a run data file (KK, mu, sigma, s, c, d, alpha and
                       the alpha function) as the lognormal window's load does; FILE must be
                       a regular file (a pipe or device is refused)
  --set NAME=VALUE     set one input; VALUE must be a finite decimal number. NAME is one of
                         mu, sigma, KK   any number (the law is checked when the model is built)
                         s               a whole number from 1 to 50 (s alone changes)
                         cI              coefficient c(I), I from 1 to 50; VALUE >= 0 and the sum
                                         c(1) + ... + c(s) with c(I) replaced must stay below 1
                         c               every c(1..s); needs VALUE > 0 and VALUE*s < 1
                         dI, d           coefficient d(I), or every d(1..s); 0 < VALUE < 1
                         alpha           alpha and every alphaN(i); 0 < VALUE < 1
                       The rules are applied with the values set so far, so the order counts:
                       "--set s=5 --set c=0.15" is accepted, "--set c=0.15" with s = 13 is not.
  --initial PRICE      the initial price of path, density, save, fit, plot path and plot
                       density, from 0 to KK
                       (default KK/2, taken with the final KK)
  --seed N             restart the random sequence from seed N (0 to 18446744073709551615);
                       without it the sequence starts where the program's always starts
  --progress           show the progress line of path, density, save and fit on standard
                       error even when it is no terminal and the work is short
  --quiet              never show the progress line
  -h, --help           print this text and exit
  --version            print the version and exit

Commands:
  target               cell,targetProb,density: the 200 cell probabilities of the target law
                       and the lognormal density at each cell's right end
  chain                the 200 x 200 transition matrix, row k on line k (no header line)
  split                state,upMass,downMass,probUp,probDown for the 200 states
  upchain              the 200 x 200 up matrix, row k on line k (no header line)
  downchain            the 200 x 200 down matrix, row k on line k (no header line)
  maps X...            x,up,down: the up map and the down map at each point X (0 <= X <= 1)
  path N               step,price: N random steps from the initial price; step 0 is the start
                       point, every price is KK*x, unrounded
  density N            cell,count: the visits of each price cell in N random steps from the
                       initial price (the start counted, the point after the last step not)
  save FILE [N]        write a run data file FILE with N saved steps (default 10000) from the
                       initial price, as the price modelling window's "Save" does; it prints
                       nothing on success. An earlier FILE is replaced only once the new one is
                       complete; a directory, pipe or device named FILE is refused.
  check                name,value: the figures that show the built model holds what its
                       construction promises, each within its tolerance:
                         nbandRowSumError, upRowSumError, downRowSumError   at most 1e-12
                         nbandSmallestEntry, upSmallestEntry,
                         downSmallestEntry                                  at least -1e-12
                         detailedBalanceResidual                            at most 1e-15
                         stationarityResidual                               at most 1e-14
                         irreducible, aperiodic                             1 (yes)
                         upMapRangeDistance, downMapRangeDistance           at most 1e-15
                         mapLawDifference                                   at most 1e-11
                         secondEigenvalueModulus                            at most 1 - 1e-9
                         relaxationTime                                     finite
                       A run of some multiples of relaxationTime steps forgets its start.
  plot KIND FILE       draw one figure of the windows into FILE, as PNG, SVG or PDF by its
                       extension (.png, .svg, .pdf), with no display needed; it prints nothing
                       on success. KIND is one of
                         target        the lognormal window's target law
                         maps          the map graphs; --min-x A and --max-x B (default 0
                                       and 1) give the x-range, --maps both|up|down the maps
                         path N        the price modelling window's path of N steps
                         density N     the empirical density of N steps
                         upprob        the up probability
                         coefficients  the c/d design's plot of c, or of d with
                                       --coefficients d
                       --size WxH gives the size in pixels (1 to 8000 each), else it is the
                       size of the window's picture. Like the others, these options may stand
                       before or after the command.
  fit N                steps,total_variation,kolmogorov,largest_cell_difference: how far the
                       counts of density N lie from the target law: half the sum over the 200
                       cells of |count/N - targetProb|, the largest gap of the two cumulative
                       laws, and the largest gap of one cell
  N is a whole number from 0 to 1e12.

Progress:
  While path, density, save or fit run for more than about a second, a single line on standard
  error tells the steps done, the rate and the time left; it is rewritten in place and erased
  when the command ends. It is shown only when standard error is a terminal (unless --progress
  or --quiet says otherwise) and never goes to standard output.

Exit status:
  0  success
  1  a file could not be read or written (--load, save, plot) or the output failed or was
     interrupted
  2  a usage error: an unknown option, command or name, a value that is not a number or breaks
     its rule, or a target law that cannot be built; nothing is printed on standard output
  3  check: a figure is outside its tolerance (the report is printed all the same)

Examples:
  pricemaps-batch target
  pricemaps-batch --set s=20 --set c=0.02 --seed 7 path 1000
  pricemaps-batch --load mydata.txt density 300000
  pricemaps-batch --set mu=2 --initial 5 save run.txt 50000
  pricemaps-batch check --set s=50 --set c=0.01
  pricemaps-batch --seed 7 plot path 2000 path.svg --size 1200x400
  pricemaps-batch fit 300000
)";
}

std::string_view VersionText() { return "pricemaps-batch " PRICEMAPS_VERSION "\n"; }

}  // namespace pricemaps::batch
