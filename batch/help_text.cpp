/*
 * Holds the two fixed texts that the tool can print about itself, its full help and its version
 * line. Both are built from string literals when the program is compiled and returned as views, so
 * calling them allocates nothing, needs no set-up and depends on no model or option. The help is
 * kept by hand beside the commands it describes: nothing here reads the option tables, limits or
 * column names from the code that uses them, so a change to a command has to be carried into the
 * text as well.
 */
#include "batch/help_text.h"

namespace pricemaps::batch {

// The view points into a string literal, which lives as long as the program, so a caller may keep
// it without copying. The text repeats values that are set elsewhere, and the compiler does not
// compare them. The column names under fit, for example, are the header that WriteFitCsv prints,
// and the resolution given for --dpi has to agree with kDefaultFigureDotsPerInch. When such a
// value or name changes, both places need the edit.
std::string_view HelpText() {
  // In a raw literal, line breaks, indentation and backslashes are printed as typed, and a comment
  // placed inside would become part of the help. The text starts right after the opening
  // parenthesis, so there is no blank first line, and it ends with a line break, so the caller
  // need not add one. A closing parenthesis directly followed by a double quote ends the literal,
  // so that pair must not occur in the text unless a delimiter is added at both ends. Option and
  // command names start in column 3 and their descriptions in column 24, aligned with spaces.
  return R"(Usage: pricemaps-batch [OPTION]... COMMAND [ARG]... [OPTION]...

Runs the pricemaps model without windows. The model starts from the program's start values
(mu 2.3, sigma 1, KK 20, s 13, c(1..20) 0.04 and d(1..20) 0.91 with c and d from 21 to 50 at 0,
alpha 0.2 and every alphaN(i) 0.2), applies the options in the order given, builds the target law
and the chain, the up/down split and the maps as the lognormal window's "Continue" does, and
runs one command. Tables are printed on standard output as comma-separated values; numbers are
written in the shortest form that reads back exactly.

Options may stand before or after the command; "--" ends the options, so that every later word
belongs to the command.

Options (each may be given as "--option VALUE" or "--option=VALUE"):
  --load FILE          read the inputs of a run data file (KK, mu, sigma, s, c, d, alpha and
                       the alpha function) as the lognormal window's load does; FILE must be
                       a regular file (a pipe or device is refused) whose inputs are
                       complete within its first 4 MiB (a saved run's take about 8 KB)
  --set NAME=VALUE     set one input; VALUE must be a finite decimal number (one that underflows
                       or overflows a double is refused as such). NAME is one of
                         mu, sigma, KK   any number; the law is checked when the model is built
                                         and refused as the lognormal window refuses it
                                         (sigma <= 0, a density that vanishes, KK outside
                                         1e-300 to 1e300)
                         s               a whole number from 1 to 50, changed as the c/d design
                                         window's "Change s" does: a wider band gives each new
                                         c an equal share of half of what c(1..old s) leave
                                         below 1, and each new d 0.1; a narrower band keeps
                                         every coefficient
                         cI              coefficient c(I), I from 1 to 50; VALUE >= 0 and the sum
                                         c(1) + ... + c(s) with c(I) replaced, added in index
                                         order, must stay below 1
                         c               every c(1..s); VALUE > 0 and VALUE added s times must
                                         stay below 1
                         dI, d           coefficient d(I), or every d(1..s); 0 < VALUE < 1
                         alpha           alpha and every alphaN(i); 0 < VALUE < 1
                       The rules are applied with the values set so far, so the order counts:
                       "--set s=5 --set c=0.15" is accepted, "--set c=0.15" with s = 13 is not.
  --initial PRICE      the initial price of path, density, save, fit, plot path and plot
                       density, and the start of nstep and mixing, from 0 to KK
                       (default KK/2, taken with the final KK); a path starts at the point
                       (PRICE + 0.0001)/KK, and when that lies above 1 (a start above
                       KK - 0.0001, the default start when KK is below 0.0002, any start when
                       KK is below 0.0001), or at a point that both maps give back (the ends
                       of the cells k/200, as at 1 for a start at KK - 0.0001), no map moves
                       it: the run goes on as given and a warning says so on standard error
                       (nstep and mixing too)
  --seed N             restart the random sequence from seed N (0 to 18446744073709551615);
                       without it the sequence starts where the program's always starts
  --chains K           density, fit, plot density: share the N steps out over K independent
                       chains from the initial price (1 to 65536; see density below)
  --threads T          run those chains (and calibrate --dynamics' fits of s and its
                       bootstrap, and the squarings of nstep, mixing, passage --by and
                       passage --quantiles) on T threads (1 to 1024) instead of one a core
  --progress           show the progress line of path, density, save, fit, plot, calibrate
                       --dynamics and passage --law on standard error even when it is no
                       terminal and the work is short
  --quiet              never show the progress line
  -h, --help           print this text and exit
  --version            print the version and exit

Commands:
  target               cell,targetProb,density: the 200 cell probabilities of the target law
                       and the lognormal density at each cell's right end; --exact adds the
                       column exact: each cell's mass under the lognormal law conditioned on
                       [0, KK], from its distribution function (erfc, accurate in the tails)
  chain                the 200 x 200 transition matrix, row k on line k (no header line)
  split                state,upMass,downMass,probUp,probDown for the 200 states
  upchain              the 200 x 200 up matrix, row k on line k (no header line)
  downchain            the 200 x 200 down matrix, row k on line k (no header line)
  maps X...            x,up,down: the up map and the down map at each point X (0 <= X <= 1)
  path N               step,price: N random steps from the initial price; step 0 is the start
                       point, every price is KK*x, unrounded
  density N            cell,count: the visits of each price cell in N random steps from the
                       initial price (the start counted, the point after the last step not)
                       With --chains K: K chains of N/K steps each (one more for the first
                       N mod K), run on every core (--threads T: on T threads), two interleaved
                       a thread, their counts added: the same counts for every T. Each chain
                       starts afresh, so the counts hold K starts; a warning says when a chain
                       is shorter than 100 relaxation times of check. One chain (the default)
                       is the one long run. Chain 0 draws from the model's sequence; the
                       others from streams of their own, seeded from one draw of it.
  save FILE [N]        write a run data file FILE with N saved steps (default 10000) from the
                       initial price, as the price modelling window's "Save" does; it prints
                       nothing on success. An earlier FILE is replaced only once the new one is
                       complete; a directory, pipe or device named FILE is refused.
                       See "Saving over a file" below.
  check                name,value: the figures that show the built model holds what its
                       construction promises, each within its tolerance:
                         nbandRowSumError, upRowSumError, downRowSumError   at most 1e-12
                         nbandSmallestEntry, upSmallestEntry,
                         downSmallestEntry                                  at least -1e-12
                         detailedBalanceResidual                            at most 1e-15
                         stationarityResidual                               at most 1e-14
                         relativeBalanceResidual (over the larger flow)     at most 1e-14
                         relativeStationarityResidual (over pi(j))          at most 1e-13
                         irreducible, aperiodic                             1 (yes)
                         upMapRangeDistance, downMapRangeDistance           at most 1e-15
                         mapLawDifference                                   at most 1e-11
                         secondEigenvalueModulus                            at most 1 - 1e-9
                         relaxationTime                                     finite
                       A run of some multiples of relaxationTime steps forgets its start.
                       Reported, not failed: targetLawDeparture, the total variation between
                       targetProb and the exact lognormal cell masses (target --exact); above
                       1e-6 standard error says so, as every command does when it builds
                       such a law (sigma of about 2 and above, or a law far narrower than
                       the cells)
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
                         jumps         the law of the one-step cell move of the model's
                                       chain in its target law (exact, yellow), and with
                                       --series PRICES that of the series (counted, red
                                       bars; read as estimate reads it, --column and
                                       --skip-missing too, on the model's cells): load or
                                       --set the fitted model of calibrate --dynamics
                       --size WxH gives the size in pixels (1 to 8000 each), WxHin in inches
                       (6x4in), else it is the size of the window's picture. --dpi N (10 to
                       2400; 96 unless given) is the resolution: written into a PNG and an
                       SVG, it makes a PDF page the pixels' size in inches, turns inches into
                       pixels and points into pixels (a point is N/72 pixels). Like the
                       others, these options may stand before or after the command.
                       A path's SVG or PDF holds vector lines through the first, last, lowest
                       and highest point of each half pixel column: a few thousand, whatever N.
                       --axes frames the same drawing with axes: ticks and numbers in the
                       plot's own terms, axis titles and a legend of the colours drawn, in a
                       file of the same size; --title TEXT (with --axes) adds a title. The
                       text is text in an SVG and a PDF, whose font (DejaVu Sans) is embedded.
                       With --axes:
                         --theme window|paper  window (the default): the windows' colours;
                                       paper: a white plot area under a light grid, dark
                                       lines in colour-blind-safe colours (Okabe-Ito) told
                                       apart in greyscale too by lightness and dash, text of
                                       9 pt and lines of 1 pt, target and density over
                                       price, probabilities and counts from 0
                         --x price|cell  target and density over price or over the cells
                         --font-size PT  the text in points (the window theme's otherwise
                                       follows the figure's size)
                         --line-width PT  the lines in points (the window theme's otherwise
                                       keep their pixels)
  fit N                steps,total_variation,kolmogorov,largest_cell_difference: how far the
                       counts of density N lie from the target law: half the sum over the 200
                       cells of |count/N - targetProb|, the largest gap of the two cumulative
                       laws, and the largest gap of one cell; N must be at least 1
  N is a whole number from 0 to 1e12.

  estimate FILE        cell,1,...,200: the transition matrix that the price series FILE
                       suggests (the maximum-likelihood estimate): row i holds the
                       transitions from cell i over all transitions out of it; a row never
                       left is all 0. FILE is a file, or - for standard input. It holds one
                       price a line, or is a CSV file with a header line whose column "price"
                       (or its only column, or the one of --column) holds the prices: the
                       output of path and a downloaded price file read as they are.
                       --column NAME|NUMBER: the column by its header name (exact, else in
                       any case when one name matches) or its number from 1 (also in a file
                       without a header line). The first line is a header when a field is a
                       name: text that is neither a missing value nor begins like a number,
                       so a first value such as nan, 1e400 or 0x5 is refused as on line 2.
                       Double quotes around a field are dropped ("12.5" is a price).
                       --skip-missing skips empty cells and null, NA, NaN (in any case) and
                       says how many on standard error; without it the first one is refused
                       with its line. A skipped value splits the series: no transition is
                       counted across it. The transitions are counted as the file is read,
                       so any length reads in the same small memory.
                       Each price falls in its cell as the model's prices do, Int(price*200/KK)
                       + 1 with the model's KK, and a price of KK itself (for which that gives
                       201) in cell 200; the series is refused when a price lies outside
                       [0, KK]. A reducible estimate (cells of the series that cannot reach
                       each other along its steps) is said on standard error, with the number
                       of its communicating classes.
                       --counts prints the counts of transitions (whole numbers) in place
                       of the probabilities. Standard error tells the transitions read, the prices
                       outside [0, KK] and the rows never left. (fit, above, measures a
                       simulated run against the target law; estimate reads a series.)
  calibrate FILE       mu,sigma,KK,prices,settings: the lognormal law fitted to the prices of
                       FILE (read as estimate reads it, - and --column and --skip-missing
                       too; a skipped value is only left out) by maximum
                       likelihood: mu and sigma are the mean and the standard deviation
                       (divided by n) of their natural logarithms. KK is the larger of the
                       largest price and the price above which the fitted law leaves a mass of
                       0.001, rounded up to three significant digits; settings are the --set
                       options that build that model. Every price must be above 0.
  calibrate FILE --dynamics [--shape constant|free] [--s N|auto] [--bootstrap B] [--save FILE2]
                       name,value,stderr,low,high: mu, sigma, s, c and d fitted together by
                       maximum likelihood of the series' transitions (no step counted across a
                       skipped value), on the cells of a KK fixed first: calibrate's KK, or the
                       value of --set KK=V. --shape constant (the default) fits one c and one
                       d for every band, --shape free c1..cS and d1..dS; --s N holds s at N
                       (it must hold the widest jump of the series), --s auto (the default)
                       takes the s of least BIC from the widest jump up to 50. The rows: mu,
                       sigma, KK, s, c, d (or c1..cS, d1..dS), then log_likelihood, aic, bic,
                       lr_statistic, lr_df, lr_p_value (the test against the free chain, as
                       likelihood), lr_bootstrap_p_value (with --bootstrap) and settings, the
                       --set options that build the fitted model. Every fitted value obeys the
                       rules of the windows (c >= 0, c1 + ... + cS < 1, 0 < d < 1). The
                       search: Nelder-Mead from 6 starts, each ending when a step
                       gains less than 1e-12 of the log-likelihood or moves less than 1e-9 of
                       the point, or after 300 + 100p evaluations; then the best point searched
                       afresh by Subplex and Nelder-Mead (NLopt) until a round gains less than
                       0.001 (at most 4 rounds, 12 for free; still gaining: status 4). stderr is
                       the standard error from the observed information (central
                       differences), given only where the optimum lies inside the rules and
                       no up entry switches between its c and its d branch within the
                       difference step; low and high are the 2.5% and 97.5% percentiles of B
                       refits of series of the same length simulated from the fitted chain
                       (KK and s held), which also give lr_bootstrap_p_value, (1 + the
                       replicates whose statistic is at least the series') / (B + 1): with
                       sparse counts a better guide than the chi-square law. The bootstrap
                       draws from --seed (else the tool's fixed start) by the rule of
                       independent streams, the same on any number of threads. A parameter
                       the series does not determine (its log-likelihood changes by less than
                       1e-6 over its range, as a d that no up entry uses) has an empty row and
                       keeps its start value in settings; standard error says so, and says
                       when the optimum lies on a bound or the fitted law's median exp(mu)
                       lies above KK (a trending series: test its halves apart). --save FILE2
                       writes the fitted model's run data file (10000 steps from the series'
                       last price), which --load, Load in the first window and
                       pricemaps.Model.load read. A search that does not converge ends with
                       status 4 and gives the best point found.
  likelihood FILE      name,value: the log-likelihood of the series' transitions (read as
                       estimate reads it) under the model: log_likelihood, the sum over the
                       steps of ln P(from, to), conditional on the first price (-inf when a
                       step has probability 0), mean_log_likelihood (per transition),
                       transitions, zero_probability_transitions (jumps wider than the band)
                       and first_zero_probability_line, parameters (of the model: mu, sigma,
                       c and d when every band shares its c and d, else 2 + 2s),
                       free_log_likelihood (the free chain that estimate gives),
                       free_parameters (for each row left, its observed successors less one),
                       lr_statistic 2 (free - model), lr_df (free_parameters - parameters),
                       lr_p_value (the chi-square law of Boost.Math; empty without a degree of
                       freedom), aic (2k - 2 ln L), bic (k ln n - 2 ln L, n the transitions),
                       free_aic and free_bic. With sparse counts the chi-square law is a poor
                       guide: calibrate --dynamics --bootstrap gives the bootstrap p-value.
  assess FILE          test,statistic,df,p_value: whether the series of FILE (read as
                       estimate reads it, - and --column and --skip-missing too, no
                       transition counted across a value skipped) moves as a first-order chain
                       ("order": for each cell, the cell before it against the cell after it)
                       whose transitions stay the same over time ("homogeneity": the series cut
                       into --parts K consecutive parts, default 4, each cell's moves in each
                       part against the whole), by the chi-square tests of Anderson and
                       Goodman, p-values from the chi-square law of Boost.Math. Each table
                       (one a cell) first leaves out its rows of fewer than 5 counts and its
                       next cells never reached from the rows kept, then pools neighbouring
                       next cells until each group holds 5 counts for each row; a table left
                       with (rows - 1)(groups - 1) = 0 adds nothing, and these products sum to
                       df. (R's assessOrder and assessStationarity keep every cell and the
                       degrees of freedom of the full tables.) --simulate B adds
                       simulated_p_value: the share of B series simulated from the chain the
                       series estimates (same length, gaps and starts) whose p-value is as
                       small, (1 + that count)/(B + 1), B from 1 to 1000000, on every core and
                       the same on any; the series draw from the streams of --seed. The order
                       test needs at least 21 transitions, the homogeneity test at least
                       max(20, 5K); a series whose cells fill no table has no answer (status 4).
  passage PRICE        cell,steps: for every cell the expected number of steps until the chain
                       first stands in the cell of PRICE (0 in that cell); 0 <= PRICE <= KK.
                       --below: until it first stands in that cell or any below it (the time
                       to fall to PRICE or lower); --above: in that cell or any above it.
                       A time above the largest double (about 1.8e308 steps) is written as
                       inf and standard error says from how many cells; when every cell
                       outside the target has such a time, status 4
                       From the start cell of nstep (the initial price), the law of the time T
                       of the first passage into the target:
                       --law N          step,probability,cumulative: P(T = n) and P(T <= n)
                                        for n = 1..N (N from 1 to 1e7), written as computed;
                                        where the target is reached only with some chance,
                                        a last row never,P(T = infinity),; standard error
                                        tells P(N < T < infinity) and P(T = infinity)
                       --by N           step,cumulative: P(T <= N), N from 1 to 1e12, by
                                        repeated squaring of the chain with the target made
                                        absorbing (and the row never, as above)
                       --quantiles Q,.. level,step: the least n with P(T <= n) >= Q for each
                                        level 0 < Q < 1; an empty step where it is not
                                        reached by 1e12 steps (said on standard error)
                       The squarings of --by and --quantiles run as nstep's (--threads T).
                       A start inside the target is T = 0: the law is 0 at every step and its
                       cumulative 1. P(T = n) is the chance of the taboo paths that avoid the
                       target for n - 1 steps, followed on the chain's band and summed with
                       compensation; each is right to about 1e-16 times n. A start from which
                       the target is never reached has no answer (status 4), as passage's.
  hitting LOW HIGH     cell,probability: for every cell the probability that the chain reaches
                       the cell of HIGH or one above before the cell of LOW or one below (1 at
                       or above, 0 at or below); 0 <= LOW < HIGH <= KK, in different cells.
                       passage and hitting are solved by state reduction, which never
                       subtracts: every cell's figure is right to a few units in its last
                       digit, however small the chances that decide it (times of 1e300 steps,
                       probabilities of 1e-200 or of 1 - 1e-12), and no probability is
                       clamped. A cell's chance to stay is what its moves leave of 1.
  nstep N              cell,probability: the law of the cell after N steps from the cell a
                       path from the initial price starts in, that of the point
                       (price + 0.0001)/KK (passage, hitting and estimate take the cell of
                       the price itself, Int(price*200/KK) + 1), N from 1 to 1e12, by repeated
                       squaring on every core (--threads T: on T threads), the same law for
                       every T; the total variation distance to the target law is told on
                       standard error
  mixing [EPS]         cell,eps,steps,relaxation_time: the least number of steps after which
                       the law from the start cell of nstep lies within a total
                       variation distance EPS of the target law (0 < EPS < 1, default 0.25);
                       with --from all the largest over the 200 starting cells, and that cell;
                       beside it the relaxation time 1/(1 - |lambda2|) of check. Found by
                       doubling n until the law lies within EPS, then halving the last
                       doubling, the squarings as for nstep. Below about 1e-16 (the rounding
                       of the laws) no distance can be told: an EPS below the smallest the
                       doubling reaches is refused, "EPS is below the smallest distance that
                       can be computed, X" (status 4)
  stationary           cell,probability: the law the chain settles to: of the model its target
                       law, of a chain of --chain FILE the law of its one recurrent class
                       (0 on the transient cells), by state reduction, which keeps every
                       digit of the smallest probabilities; a chain of several recurrent
                       classes has no one such law (status 4)
  classes              cell,class,kind,period,absorbing: for every cell its communicating class
                       (numbered by their lowest cell), whether the class is recurrent (the
                       chain never leaves it) or transient, its period (the gcd of the lengths
                       of its cycles; empty for a class with none) and whether the cell is
                       absorbing (yes, no); standard error counts the classes of each kind.
                       A cell of an all-zero row (of an estimated chain, a cell the series
                       never leaves) is in no class: kind never_left when another cell steps
                       into it, unvisited when none does; a class that can step into one is
                       transient.
  --chain FILE         (passage, hitting, nstep, mixing, stationary, classes) ask the chain of
                       FILE in place of the model's: a 200 x 200 matrix as chain prints it (200
                       rows, no header) or as estimate prints it (the header cell,1,...,200,
                       each row after its cell, a row of zeros for a row never left); "-" reads
                       standard input, and a named FILE must be a regular file (a directory, a
                       pipe or a device is status 1). Its entries are kept as written, so the
                       model's own chain read back answers as the model does, bit for bit (nstep's
                       distance and mixing's relaxation time take the stationary law of the
                       file's chain in place of the target law: they agree to about 1e-11). A
                       row with a negative entry, an entry that is not a finite number, a row
                       that is not all 0 and does not sum to 1 within 1e-9, a row of another
                       length, a cell number out of place and more or fewer than 200 rows are
                       refused naming the line (status 2). A question whose answer depends on
                       a row never left has no answer and names the rows (status 4); mixing
                       and nstep's distance need a chain of one recurrent class.
                       From estimate to mixing, these answer exactly up to rounding on the
                       n-band chain, the chain that check proves equal to the random map's
                       cell law. Where the chain leaves a question without an answer (a cell
                       that never reaches the cells asked for; for mixing a reducible or
                       periodic chain, a mixing time beyond 1e12 steps, or an EPS below the
                       floor) they say why and
                       end with status 4.

Saving over a file (save and plot):
  The new file is written whole under a temporary name beside FILE, then renamed over FILE,
  when a new file can have FILE's owner, group and mode and FILE has no second (hard) name.
  Otherwise (another user's file that you may write, a group that is not yours, a file with
  hard links, a folder that you may not write) FILE is written in place, once the new content
  is complete, and a copy of its earlier content is kept until the write has succeeded. Either
  way a failed or interrupted save leaves the earlier FILE as it was. Through a symbolic link the
  file it leads to is written and the link stays; a link in a sticky folder that everyone may
  write (such as /tmp) is followed only when it is yours or the folder owner's. FILE is taken
  as the bytes given, whatever their encoding; names up to the system's limit (255 bytes) work.

Signals:
  Ctrl-C (SIGINT), SIGTERM and SIGHUP stop a long command; what it was writing is removed and
  an earlier file kept, then the tool ends by that same signal (a shell shows status 130, 143
  or 129), so that a loop around it stops too; check and the chain's questions stop within a
  row of their work and print nothing of their table. A signal ignored by the caller (as
  nohup ignores SIGHUP) stays ignored. When standard output is a pipe whose reader has gone (as in
  "pricemaps-batch path N | head -1") the tool ends at once and quietly by SIGPIPE (status
  141), as other Unix filters do. A file-size limit (ulimit -f) is a write failure (status 1).

Progress:
  While path, density, save, fit, plot, calibrate --dynamics or passage --law run for more than
  about a second, a line on standard error tells the steps done, the rate and the time left; it
  is rewritten in place and erased when the command ends. It is shown only when standard error
  is a terminal (unless --progress or --quiet says otherwise) and never goes to standard output.
  With standard error closed (2>&-) it is not shown at all, and no file the tool opens takes
  standard error's place.

Exit status:
  0  success
  1  a file could not be read or written (--load, save, plot), the output failed (other
     than by a closed pipe: see Signals), or the command ran out of memory
  2  a usage error: an unknown option, command or name, a value that is not a number or breaks
     its rule, or a target law that cannot be built; nothing is printed on standard output
  3  check: a figure is outside its tolerance (the report is printed all the same)
  4  estimate, calibrate, assess, passage, hitting, nstep, mixing, stationary: the chain (or
     for calibrate the fitted law, or a search of --dynamics that does not converge) leaves the
     question without an answer; the reason is told on standard error and nothing is printed on
     standard output. A series that cannot be read is status 1; a
     malformed or empty one, or a price it refuses, is status 2 and names its line.

Examples:
  pricemaps-batch target
  pricemaps-batch --set s=20 --set c=0.02 --seed 7 path 1000
  pricemaps-batch --load mydata.txt density 300000
  pricemaps-batch --set mu=2 --initial 5 save run.txt 50000
  pricemaps-batch check --set s=50 --set c=0.01
  pricemaps-batch --seed 7 plot path 2000 path.svg --size 1200x400
  pricemaps-batch plot target target.pdf --axes --title "Target law"
  pricemaps-batch plot density 300000 density.png --axes --theme paper --dpi 300 --size 6x4in
  pricemaps-batch fit 300000
  pricemaps-batch --seed 7 path 100000 > path.csv; pricemaps-batch estimate path.csv
  pricemaps-batch calibrate prices.csv --column close
  curl -s URL | pricemaps-batch calibrate - --column Close --skip-missing
  pricemaps-batch calibrate prices.csv --column Close --dynamics --bootstrap 200 --save fit.txt
  pricemaps-batch --load fit.txt likelihood prices.csv --column Close
  pricemaps-batch hitting 6 12
  pricemaps-batch --initial 8.5 mixing 0.01 --from all
  pricemaps-batch --initial 10 passage 6 --below --quantiles 0.5,0.9
  pricemaps-batch estimate prices.csv > free.csv; pricemaps-batch passage 6 --below --chain free.csv
  pricemaps-batch assess prices.csv --parts 8 --simulate 999
)";
}

// PRICEMAPS_VERSION must be a macro that expands to a string literal, since adjacent literals are
// joined into one at compile time; a bare number or an undefined name fails to build. Defined as
// "1.2", it gives "pricemaps-batch 1.2" and a line break. The space between the first literal and
// the macro name is required, because without it C++ reads the name as a literal suffix and does
// not expand it. The joined text is static, so this view stays valid for the whole run too.
std::string_view VersionText() { return "pricemaps-batch " PRICEMAPS_VERSION "\n"; }

}  // namespace pricemaps::batch
