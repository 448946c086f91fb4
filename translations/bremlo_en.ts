<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="nb_NO">
    <context>
        <name>Bremlo</name>
        <message>
            <source>Språket programmet bruker fra neste start</source>
            <translation>The language the program uses from the next start</translation>
        </message>
        <message>
            <source>Språket byttes ved neste start.</source>
            <translation>The language changes at the next start.</translation>
        </message>
        <message>
            <source>--language tar en eller nb</source>
            <translation>--language takes en or nb</translation>
        </message>
        <message>
            <source>Linja baselineMinutes=%1 under [analysis] i «%2» er ingen grunnlinje: den må være et tall større enn 0 og høyst %3 minutter. Rett linja i fila, eller slett den, så brukes %4 minutter.</source>
            <translation>The line baselineMinutes=%1 under [analysis] in “%2” is no baseline: it must be a number greater than 0 and at most %3 minutes. Correct the line in the file, or delete it, and %4 minutes are used.</translation>
        </message>
        <message>
            <source>skrive til</source>
            <translation>write to</translation>
        </message>
        <message>
            <source>Tidspunktet ligger utenfor årene 0 til 9999.</source>
            <translation>The time lies outside the years 0 to 9999.</translation>
        </message>
        <message>
            <source>Gasstrømmen må være større enn 0 og høyst 1 000 000 mL/min.</source>
            <translation>The gas flow must be greater than 0 and at most 1 000 000 mL/min.</translation>
        </message>
        <message>
            <source>Andelen av gassen i føden må være større enn 0 og høyst 1 (100 %).</source>
            <translation>The fraction of the gas in the feed must be greater than 0 and at most 1 (100 %).</translation>
        </message>
        <message>
            <source>Prøvens masse må være større enn 0 og høyst 1 000 000 g.</source>
            <translation>The mass of the sample must be greater than 0 and at most 1 000 000 g.</translation>
        </message>
        <message>
            <source>Blindprøvens støkiometriske tid må være fra 0 til 1 000 000 min.</source>
            <translation>The stoichiometric time of the blank must be from 0 to 1 000 000 min.</translation>
        </message>
        <message>
            <source>%1 løp fra syklussøket er slått sammen med syklusen før.</source>
            <translation>%1 runs of the cycle search are merged with the cycle before.</translation>
        </message>
        <message>
            <source>Loggens median prøveintervall er %1 s.</source>
            <translation>The median sampling interval of the log is %1 s.</translation>
        </message>
        <message>
            <source>Foreslått største opphold i et løp: %1 s.</source>
            <translation>Suggested largest gap in a run: %1 s.</translation>
        </message>
        <message>
            <source>Grunnlinjemetode</source>
            <translation>Baseline method</translation>
        </message>
        <message>
            <source>linje: rett linje fra nivået før til nivået etter dyppet</source>
            <translation>line: a straight line from the level before to the level after the dip</translation>
        </message>
        <message>
            <source>før: nivået før dyppet, flatt</source>
            <translation>before: the level before the dip, flat</translation>
        </message>
        <message>
            <source>Form</source>
            <translation>Shape</translation>
        </message>
        <message>
            <source>spylt seng: fra nullnivået under spylingen opp til fødenivået</source>
            <translation>purged bed: from the zero level during the purge up to the feed level</translation>
        </message>
        <message>
            <source>dypp: fra platået ned og tilbake</source>
            <translation>dip: from the plateau down and back</translation>
        </message>
        <message>
            <source>Fødenivå (minutter før neste løp)</source>
            <translation>Feed level (minutes before the next run)</translation>
        </message>
        <message>
            <source>Utløpsstrøm</source>
            <translation>Outlet flow</translation>
        </message>
        <message>
            <source>konstant: lik innløpets (fortynnet føde)</source>
            <translation>constant: equal to the inlet flow (dilute feed)</translation>
        </message>
        <message>
            <source>fra bæregassens balanse, kolonne %1: Fut · (1 − y) = Finn · (1 − y0)</source>
            <translation>from the carrier gas balance, column %1: Fout · (1 − y) = Fin · (1 − y0)</translation>
        </message>
        <message>
            <source>Delt linje for linje på kolonne</source>
            <translation>Divided line by line by column</translation>
        </message>
        <message>
            <source>Holdetid for gjennombrudd (min)</source>
            <translation>Hold time for breakthrough (min)</translation>
        </message>
        <message>
            <source>Løpende median (min)</source>
            <translation>Running median (min)</translation>
        </message>
        <message>
            <source>Støy: dybde under platået (× σ)</source>
            <translation>Noise: depth below the plateau (× σ)</translation>
        </message>
        <message>
            <source>Støy: færre linjer enn</source>
            <translation>Noise: fewer lines than</translation>
        </message>
        <message>
            <source>Gassens temperatur (°C)</source>
            <translation>Gas temperature (°C)</translation>
        </message>
        <message>
            <source>Gassens trykk (atm)</source>
            <translation>Gas pressure (atm)</translation>
        </message>
        <message>
            <source>Molvolum (mL/mmol)</source>
            <translation>Molar volume (mL/mmol)</translation>
        </message>
        <message>
            <source>Gjennombruddsmodell</source>
            <translation>Breakthrough model</translation>
        </message>
        <message>
            <source>Yoon–Nelson, θ = 1 / (1 + e^(k · (τ − t))), tilpasset med ikke-lineær minste kvadraters metode (GSL) til θ fra Start til θ ≥ 0,99 holder. Thomas og Yoon–Nelson er én modell i to parametriseringer: k Thomas = k / C0, q0 = τ · C0 · Q / m.</source>
            <translation>Yoon–Nelson, θ = 1 / (1 + e^(k · (τ − t))), fitted by non-linear least squares (GSL) to θ from Start until θ ≥ 0.99 holds. Thomas and Yoon–Nelson are one model in two parametrisations: k Thomas = k / C0, q0 = τ · C0 · Q / m.</translation>
        </message>
        <message>
            <source>Gassens molare masse (g/mol)</source>
            <translation>Molar mass of the gas (g/mol)</translation>
        </message>
        <message>
            <source>Sjiktets lengde L (cm)</source>
            <translation>Bed length L (cm)</translation>
        </message>
        <message>
            <source>Overflatehastighet U0 (cm/min)</source>
            <translation>Superficial velocity U0 (cm/min)</translation>
        </message>
        <message>
            <source>Stabilitetsmodell</source>
            <translation>Stability model</translation>
        </message>
        <message>
            <source>beste etter AICc</source>
            <translation>best by AICc</translation>
        </message>
        <message>
            <source>Kapasitet beholdt etter (sykluser)</source>
            <translation>Capacity retained after (cycles)</translation>
        </message>
        <message>
            <source>Sammenslåtte løp</source>
            <translation>Merged runs</translation>
        </message>
        <message>
            <source>Formel: %1</source>
            <translation>Formula: %1</translation>
        </message>
        <message>
            <source>Syklus</source>
            <translation>Cycle</translation>
        </message>
        <message>
            <source>nummer i tidsrekkefølge fra 1</source>
            <translation>number in order of time from 1</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>Start</translation>
        </message>
        <message>
            <source>første linje med v &lt; P − 3σ bakover fra syklusens første funne linje</source>
            <translation>first line with v &lt; P − 3σ backwards from the first line found of the cycle</translation>
        </message>
        <message>
            <source>Slutt</source>
            <translation>End</translation>
        </message>
        <message>
            <source>siste linje med v &lt; P − 3σ fremover fra syklusens siste funne linje</source>
            <translation>last line with v &lt; P − 3σ forwards from the last line found of the cycle</translation>
        </message>
        <message>
            <source>Varighet</source>
            <translation>Duration</translation>
        </message>
        <message>
            <source>t(Slutt) − t(Start)</source>
            <translation>t(End) − t(Start)</translation>
        </message>
        <message>
            <source>Snupunkt</source>
            <translation>Turning point</translation>
        </message>
        <message>
            <source>snupunktet i SnuPunkter.txt (første løps)</source>
            <translation>the turning point in SnuPunkter.txt (of the first run)</translation>
        </message>
        <message>
            <source>Verdi ved snupunkt</source>
            <translation>Value at turning point</translation>
        </message>
        <message>
            <source>v ved snupunktet</source>
            <translation>v at the turning point</translation>
        </message>
        <message>
            <source>Grunnlinje</source>
            <translation>Baseline</translation>
        </message>
        <message>
            <source>G = median v over B minutter før Start (P når tom)</source>
            <translation>G = median v over B minutes before Start (P when empty)</translation>
        </message>
        <message>
            <source>Støy</source>
            <translation>Noise</translation>
        </message>
        <message>
            <source>σ = 1,4826 · median |v − P|, P = median v over 3·B minutter før syklusen</source>
            <translation>σ = 1.4826 · median |v − P|, P = median v over 3·B minutes before the cycle</translation>
        </message>
        <message>
            <source>Areal</source>
            <translation>Area</translation>
        </message>
        <message>
            <source>Σ w · (b(t) − v) fra siste linje over båndet før Start til første etter Slutt</source>
            <translation>Σ w · (b(t) − v) from the last line above the band before Start to the first after End</translation>
        </message>
        <message>
            <source>Støkiometrisk tid</source>
            <translation>Stoichiometric time</translation>
        </message>
        <message>
            <source>τ = Σ w · (1 − θ), θ = (v − S0) / (b(t) − S0)</source>
            <translation>τ = Σ w · (1 − θ), θ = (v − S0) / (b(t) − S0)</translation>
        </message>
        <message>
            <source>Relativ kapasitet</source>
            <translation>Relative capacity</translation>
        </message>
        <message>
            <source>τ / τ(første avkryssede syklus som ikke er støy) · 100</source>
            <translation>τ / τ(first ticked cycle that is not noise) · 100</translation>
        </message>
        <message>
            <source>Gjennombrudd 5 %</source>
            <translation>Breakthrough 5 %</translation>
        </message>
        <message>
            <source>første tid fra Start der løpende median av θ holder seg ≥ 0,05 i holdetiden, interpolert</source>
            <translation>first time from Start where the running median of θ stays ≥ 0.05 for the hold time, interpolated</translation>
        </message>
        <message>
            <source>Gjennombrudd 50 %</source>
            <translation>Breakthrough 50 %</translation>
        </message>
        <message>
            <source>som 5 %, med θ ≥ 0,50</source>
            <translation>as 5 %, with θ ≥ 0.50</translation>
        </message>
        <message>
            <source>Grunnlinje etter</source>
            <translation>Baseline after</translation>
        </message>
        <message>
            <source>Ga = median v over B minutter fra der θ er tilbake ved platået (≥ 0,99 holdt) eller neste syklus' platåvindu</source>
            <translation>Ga = median v over B minutes from where θ is back at the plateau (≥ 0.99 held) or the next cycle's plateau window</translation>
        </message>
        <message>
            <source>Drift</source>
            <translation>Drift</translation>
        </message>
        <message>
            <source>(Ga − G) / G · 100</source>
            <translation>(Ga − G) / G · 100</translation>
        </message>
        <message>
            <source>Opptak</source>
            <translation>Uptake</translation>
        </message>
        <message>
            <source>Q · y0 · (τ − tb) / (Vm · m)</source>
            <translation>Q · y0 · (τ − tb) / (Vm · m)</translation>
        </message>
        <message>
            <source>Gjennombrudd 95 %</source>
            <translation>Breakthrough 95 %</translation>
        </message>
        <message>
            <source>som 5 %, med θ ≥ 0,95</source>
            <translation>as 5 %, with θ ≥ 0.95</translation>
        </message>
        <message>
            <source>Frontbredde</source>
            <translation>Front width</translation>
        </message>
        <message>
            <source>t95 − t5</source>
            <translation>t95 − t5</translation>
        </message>
        <message>
            <source>Dynamisk kapasitet 5 %</source>
            <translation>Dynamic capacity 5 %</translation>
        </message>
        <message>
            <source>Q · y0 · (τ5 − tb) / (Vm · m), τ5 = τ fram til Start + t5</source>
            <translation>Q · y0 · (τ5 − tb) / (Vm · m), τ5 = τ up to Start + t5</translation>
        </message>
        <message>
            <source>u(Areal)</source>
            <translation>u(Area)</translation>
        </message>
        <message>
            <source>√(σ² · Σ w² + (uG · Σ w · (1 − λ))² + (uGa · Σ w · λ)²), uG = 1,2533 · σ / √n</source>
            <translation>√(σ² · Σ w² + (uG · Σ w · (1 − λ))² + (uGa · Σ w · λ)²), uG = 1.2533 · σ / √n</translation>
        </message>
        <message>
            <source>u(Støkiometrisk tid)</source>
            <translation>u(Stoichiometric time)</translation>
        </message>
        <message>
            <source>som u(Areal), med vektene w / (b − S0) og w · (v − S0) / (b − S0)²</source>
            <translation>as u(Area), with the weights w / (b − S0) and w · (v − S0) / (b − S0)²</translation>
        </message>
        <message>
            <source>u(Opptak)</source>
            <translation>u(Uptake)</translation>
        </message>
        <message>
            <source>Q · y0 · u(τ) / (Vm · m)</source>
            <translation>Q · y0 · u(τ) / (Vm · m)</translation>
        </message>
        <message>
            <source>Løp</source>
            <translation>Runs</translation>
        </message>
        <message>
            <source>antall løp fra syklussøket i syklusen</source>
            <translation>number of runs of the cycle search in the cycle</translation>
        </message>
        <message>
            <source>dypp: fra platået ned og tilbake; spylt seng: fra nullnivået opp til fødenivået</source>
            <translation>dip: from the plateau down and back; purged bed: from the zero level up to the feed level</translation>
        </message>
        <message>
            <source>Nullnivå</source>
            <translation>Zero level</translation>
        </message>
        <message>
            <source>S0; spylt seng: Z = median v over B minutter før Start</source>
            <translation>S0; purged bed: Z = median v over B minutes before Start</translation>
        </message>
        <message>
            <source>Merknad</source>
            <translation>Remark</translation>
        </message>
        <message>
            <source>støy: færre enn N linjer, eller P − minste v &lt; k · σ</source>
            <translation>noise: fewer than N lines, or P − smallest v &lt; k · σ</translation>
        </message>
        <message>
            <source>k Yoon–Nelson</source>
            <translation>k Yoon–Nelson</translation>
        </message>
        <message>
            <source>θ(t) = 1 / (1 + e^(k · (τ − t))) tilpasset θ fra Start til θ ≥ 0,99 holder (GSL)</source>
            <translation>θ(t) = 1 / (1 + e^(k · (τ − t))) fitted to θ from Start until θ ≥ 0.99 holds (GSL)</translation>
        </message>
        <message>
            <source>u(k Yoon–Nelson)</source>
            <translation>u(k Yoon–Nelson)</translation>
        </message>
        <message>
            <source>√(C[k,k] · RSS / (n − 2)), C = (JᵀJ)⁻¹</source>
            <translation>√(C[k,k] · RSS / (n − 2)), C = (JᵀJ)⁻¹</translation>
        </message>
        <message>
            <source>τ tilpasset</source>
            <translation>τ fitted</translation>
        </message>
        <message>
            <source>τ i samme tilpasning</source>
            <translation>τ in the same fit</translation>
        </message>
        <message>
            <source>u(τ tilpasset)</source>
            <translation>u(τ fitted)</translation>
        </message>
        <message>
            <source>√(C[τ,τ] · RSS / (n − 2))</source>
            <translation>√(C[τ,τ] · RSS / (n − 2))</translation>
        </message>
        <message>
            <source>R² tilpasning</source>
            <translation>R² fit</translation>
        </message>
        <message>
            <source>1 − RSS / Σ (θ − middel θ)²</source>
            <translation>1 − RSS / Σ (θ − mean θ)²</translation>
        </message>
        <message>
            <source>RMSE tilpasning</source>
            <translation>RMSE fit</translation>
        </message>
        <message>
            <source>√(RSS / n)</source>
            <translation>√(RSS / n)</translation>
        </message>
        <message>
            <source>Punkter tilpasning</source>
            <translation>Points fit</translation>
        </message>
        <message>
            <source>n, antall linjer i tilpasningen</source>
            <translation>n, the number of lines in the fit</translation>
        </message>
        <message>
            <source>Merknad tilpasning</source>
            <translation>Remark fit</translation>
        </message>
        <message>
            <source>hvorfor tilpasningens tall er tomme</source>
            <translation>why the fit's figures are empty</translation>
        </message>
        <message>
            <source>k Thomas</source>
            <translation>k Thomas</translation>
        </message>
        <message>
            <source>k / C0, C0 = y0 · M / Vm</source>
            <translation>k / C0, C0 = y0 · M / Vm</translation>
        </message>
        <message>
            <source>q0 Thomas</source>
            <translation>q0 Thomas</translation>
        </message>
        <message>
            <source>τ tilpasset · C0 · Q / m</source>
            <translation>τ fitted · C0 · Q / m</translation>
        </message>
        <message>
            <source>q0 / M</source>
            <translation>q0 / M</translation>
        </message>
        <message>
            <source>Integrert mot tilpasset</source>
            <translation>Integrated against fitted</translation>
        </message>
        <message>
            <source>(τ − τ tilpasset) / τ tilpasset · 100</source>
            <translation>(τ − τ fitted) / τ fitted · 100</translation>
        </message>
        <message>
            <source>LUB</source>
            <translation>LUB</translation>
        </message>
        <message>
            <source>L · (1 − t5 / τ)</source>
            <translation>L · (1 − t5 / τ)</translation>
        </message>
        <message>
            <source>MTZ</source>
            <translation>MTZ</translation>
        </message>
        <message>
            <source>L · (t95 − t5) / τ</source>
            <translation>L · (t95 − t5) / τ</translation>
        </message>
        <message>
            <source>Sjiktutnyttelse</source>
            <translation>Bed utilisation</translation>
        </message>
        <message>
            <source>t5 / τ · 100</source>
            <translation>t5 / τ · 100</translation>
        </message>
        <message>
            <source>k Bohart–Adams</source>
            <translation>k Bohart–Adams</translation>
        </message>
        <message>
            <source>θ = 1 / (1 + e^(kBA · N0 · L / U0 − kBA · C0 · t)) tilpasset θ ≤ 0,15 før θ når 0,5</source>
            <translation>θ = 1 / (1 + e^(kBA · N0 · L / U0 − kBA · C0 · t)) fitted to θ ≤ 0.15 before θ reaches 0.5</translation>
        </message>
        <message>
            <source>N0 Bohart–Adams</source>
            <translation>N0 Bohart–Adams</translation>
        </message>
        <message>
            <source>N0 i samme tilpasning</source>
            <translation>N0 in the same fit</translation>
        </message>
        <message>
            <source>Desorpsjonstid</source>
            <translation>Desorption time</translation>
        </message>
        <message>
            <source>τdes = Σ w · (v − b(t)) / (b(t) − S0) over toppen over b(t) + 3σ etter Slutt, før neste dypp</source>
            <translation>τdes = Σ w · (v − b(t)) / (b(t) − S0) over the peak above b(t) + 3σ after End, before the next dip</translation>
        </message>
        <message>
            <source>Desorbert</source>
            <translation>Desorbed</translation>
        </message>
        <message>
            <source>ndes = Q · y0 · τdes / (Vm · m), arbeidskapasiteten</source>
            <translation>ndes = Q · y0 · τdes / (Vm · m), the working capacity</translation>
        </message>
        <message>
            <source>Rest</source>
            <translation>Residue</translation>
        </message>
        <message>
            <source>nads − ndes, nads = Opptak</source>
            <translation>nads − ndes, nads = Uptake</translation>
        </message>
        <message>
            <source>Massebalanse</source>
            <translation>Mass balance</translation>
        </message>
        <message>
            <source>ndes / nads · 100, i Merknad utenfor 95–105 %</source>
            <translation>ndes / nads · 100, in Remark outside 95–105 %</translation>
        </message>
        <message>
            <source>Regenerering</source>
            <translation>Regeneration</translation>
        </message>
        <message>
            <source>nads / nads(første avkryssede syklus som ikke er støy) · 100</source>
            <translation>nads / nads(first ticked cycle that is not noise) · 100</translation>
        </message>
        <message>
            <source>Median prøveintervall (s)</source>
            <translation>Median sampling interval (s)</translation>
        </message>
        <message>
            <source>lineær</source>
            <translation>linear</translation>
        </message>
        <message>
            <source>eksponentiell</source>
            <translation>exponential</translation>
        </message>
        <message>
            <source>restkapasitet</source>
            <translation>residual capacity</translation>
        </message>
        <message>
            <source>a (%/syklus)</source>
            <translation>a (%/cycle)</translation>
        </message>
        <message>
            <source>k (1/syklus)</source>
            <translation>k (1/cycle)</translation>
        </message>
        <message>
            <source>Modellen kommer aldri ned til %1 %.</source>
            <translation>The model never comes down to %1 %.</translation>
        </message>
        <message>
            <source>Usikkerheten kan ikke beregnes så nær grensen for modellen.</source>
            <translation>The uncertainty cannot be computed this near the limit of the model.</translation>
        </message>
        <message>
            <source>Den første kapasiteten er ikke over 0.</source>
            <translation>The first capacity is not above 0.</translation>
        </message>
        <message>
            <source>Tilpasningen konvergerte ikke.</source>
            <translation>The fit did not converge.</translation>
        </message>
        <message>
            <source>den er skadet, eller den er ikke skrevet av Bremlo. Kjør «4. Finn antall sykluser» på nytt, så skrives den på nytt.</source>
            <translation>it is damaged, or it was not written by Bremlo. Run “4. Find number of cycles” again, and it is written anew.</translation>
        </message>
        <message>
            <source>%1 (95 %: %2 til %3)</source>
            <translation>%1 (95 %: %2 to %3)</translation>
        </message>
        <message>
            <source>Stabilitet over %1 sykluser, %2:</source>
            <translation>Stability over %1 cycles, %2:</translation>
        </message>
        <message>
            <source>AICc = %1</source>
            <translation>AICc = %1</translation>
        </message>
        <message>
            <source>Modell: %1</source>
            <translation>Model: %1</translation>
        </message>
        <message>
            <source>Kapasitet beholdt etter %1 sykluser (%): %2</source>
            <translation>Capacity retained after %1 cycles (%): %2</translation>
        </message>
        <message>
            <source>Sykluser igjen til %1 %: %2</source>
            <translation>Cycles left to %1 %: %2</translation>
        </message>
        <message>
            <source>Modell: ingen (%1)</source>
            <translation>Model: none (%1)</translation>
        </message>
        <message>
            <source>Databasefeil: blokkene av kolonne %1 mangler.</source>
            <translation>Database error: the blocks of column %1 are missing.</translation>
        </message>
        <message>
            <source>Velg en kolonne i lista først.</source>
            <translation>Choose a column in the list first.</translation>
        </message>
        <message>
            <source>Kolonnen «%1» kan ikke vises som graf: bare kolonnene C til L har måleverdier.</source>
            <translation>The column “%1” cannot be shown as a chart: only the columns C to L hold measurements.</translation>
        </message>
        <message>
            <source>Ingen graf kan vises</source>
            <translation>No chart can be shown</translation>
        </message>
        <message>
            <source>Grafen kan ikke vises: </source>
            <translation>The chart cannot be shown: </translation>
        </message>
        <message>
            <source>Grafen kan ikke vises: det er ikke nok minne til alle linjene.</source>
            <translation>The chart cannot be shown: there is not enough memory for all the lines.</translation>
        </message>
        <message>
            <source>Syklusanalyse</source>
            <translation>Cycle analysis</translation>
        </message>
        <message>
            <source>Med</source>
            <translation>Used</translation>
        </message>
        <message>
            <source>Middel</source>
            <translation>Mean</translation>
        </message>
        <message>
            <source>Standardavvik</source>
            <translation>Standard deviation</translation>
        </message>
        <message>
            <source>Tilpasset</source>
            <translation>Fitted</translation>
        </message>
        <message>
            <source>95 %-bånd</source>
            <translation>95 % band</translation>
        </message>
        <message>
            <source>Innstillinger</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>linje: rett linje fra nivået før til nivået etter dyppet; før: nivået før dyppet, flatt</source>
            <translation>linje: a straight line from the level before to the level after the dip; før: the level before the dip, flat</translation>
        </message>
        <message>
            <source>Kolonner</source>
            <translation>Columns</translation>
        </message>
        <message>
            <source>Lagre…</source>
            <translation>Save…</translation>
        </message>
        <message>
            <source>Lagrer sammendraget som arbeidsbok i Data_Bearbeidet</source>
            <translation>Saves the summary as a workbook in Data_Bearbeidet</translation>
        </message>
        <message>
            <source>Kopier</source>
            <translation>Copy</translation>
        </message>
        <message>
            <source>Kopierer tabellen, med tabulator mellom feltene</source>
            <translation>Copies the table, with a tab between the fields</translation>
        </message>
        <message>
            <source>Lukk</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Opptak: ukalibrert (oppgi strøm, andel og masse)</source>
            <translation>Uptake: uncalibrated (give flow, fraction and mass)</translation>
        </message>
        <message>
            <source>Endring i relativ kapasitet (minste kvadraters metode): %1 % per syklus</source>
            <translation>Change in relative capacity (least squares): %1 % per cycle</translation>
        </message>
        <message>
            <source>Stabilitet (%1): beholdt etter %2 sykluser %3 %; sykluser igjen til %4 %: %5</source>
            <translation>Stability (%1): retained after %2 cycles %3 %; cycles left to %4 %: %5</translation>
        </message>
        <message>
            <source>Stabilitet: %1</source>
            <translation>Stability: %1</translation>
        </message>
        <message>
            <source>«%1» er ikke et tall. Skriv %2 som et tall.</source>
            <translation>“%1” is not a number. Write %2 as a number.</translation>
        </message>
        <message>
            <source>Grunnlinje (minutter) må være et tall større enn 0.</source>
            <translation>Baseline (minutes) must be a number greater than 0.</translation>
        </message>
        <message>
            <source>Grunnlinje (minutter) kan være høyst %1 minutter (en uke).</source>
            <translation>Baseline (minutes) can be at most %1 minutes (a week).</translation>
        </message>
        <message>
            <source>%1 må være et tall på minst 0.</source>
            <translation>%1 must be a number of at least 0.</translation>
        </message>
        <message>
            <source>%1 må være et helt tall, minst 1.</source>
            <translation>%1 must be a whole number, at least 1.</translation>
        </message>
        <message>
            <source>Gassens temperatur må være over −273,15 °C og trykket større enn 0 atm.</source>
            <translation>The gas temperature must be above −273.15 °C and the pressure greater than 0 atm.</translation>
        </message>
        <message>
            <source>&amp;Følg loggen</source>
            <translation>&amp;Follow the log</translation>
        </message>
        <message>
            <source>&amp;Stopp</source>
            <translation>&amp;Stop</translation>
        </message>
        <message>
            <source>Avslutter når importen er ferdig…</source>
            <translation>Closing when the import is done…</translation>
        </message>
        <message>
            <source>Avslutter når følgingen er stoppet…</source>
            <translation>Closing when the following has stopped…</translation>
        </message>
        <message>
            <source>Avslutter når eksporten er ferdig…</source>
            <translation>Closing when the export is done…</translation>
        </message>
        <message>
            <source>Avslutter når kommandoen er ferdig…</source>
            <translation>Closing when the command is done…</translation>
        </message>
        <message>
            <source>1.  &amp;Velg og importer fil</source>
            <translation>1.  &amp;Choose and import file</translation>
        </message>
        <message>
            <source>Orginal rådata-fil (.csv)</source>
            <translation>Original raw data file (.csv)</translation>
        </message>
        <message>
            <source>Importerer en logg som skrives, og lagrer de nye linjene etter hvert</source>
            <translation>Imports a log that is being written, and stores its new lines as they come</translation>
        </message>
        <message>
            <source>Velg den kolonnen med massetallet du ønsker å søke på</source>
            <translation>Choose the column with the mass number you want to search on</translation>
        </message>
        <message>
            <source>2.  Kolonne</source>
            <translation>2.  Column</translation>
        </message>
        <message>
            <source>3.  Graf (viser hele fila)</source>
            <translation>3.  Chart (shows the whole file)</translation>
        </message>
        <message>
            <source>Lager en graf (oversikt) over hele fila</source>
            <translation>Makes a chart (overview) of the whole file</translation>
        </message>
        <message>
            <source>4.  Finn antall sykluser</source>
            <translation>4.  Find number of cycles</translation>
        </message>
        <message>
            <source>Finner antall sykluser og tiden mellom dem, samt  startpkt. for første syklus</source>
            <translation>Finds the number of cycles and the time between them, and the start of the first cycle</translation>
        </message>
        <message>
            <source>Adsorpsjon</source>
            <translation>Adsorption</translation>
        </message>
        <message>
            <source>Desorpsjon</source>
            <translation>Desorption</translation>
        </message>
        <message>
            <source>6.  Rediger samlegraf</source>
            <translation>6.  Edit combined chart</translation>
        </message>
        <message>
            <source>Skriv inn ønsket tekst i graf. Exel-arket må lagres med data synlig (ikke grafen)</source>
            <translation>Type the text you want in the chart. The Excel sheet must be saved with the data visible (not the chart)</translation>
        </message>
        <message>
            <source>7.  Lag samlegraf</source>
            <translation>7.  Make combined chart</translation>
        </message>
        <message>
            <source>Alle syklusene legges opp-på hverandre med tilnærmetlikt 0-punkt</source>
            <translation>All the cycles are laid over each other with a near-common zero point</translation>
        </message>
        <message>
            <source>8.  Rediger enkeltgraf</source>
            <translation>8.  Edit single charts</translation>
        </message>
        <message>
            <source>Skriv inn ønsket tekst. Exel-arket må lagres med data synlig (ikke grafen).</source>
            <translation>Type the text you want. The Excel sheet must be saved with the data visible (not the chart).</translation>
        </message>
        <message>
            <source>9.  Lag enkeltgraf</source>
            <translation>9.  Make single charts</translation>
        </message>
        <message>
            <source>Lager engraf for hver enkelt syklus</source>
            <translation>Makes a chart for each single cycle</translation>
        </message>
        <message>
            <source>10. Syklusanalyse</source>
            <translation>10. Cycle analysis</translation>
        </message>
        <message>
            <source>Viser opptak, gjennombrudd og grunnlinje for hver syklus</source>
            <translation>Shows the uptake, breakthrough and baseline of each cycle</translation>
        </message>
        <message>
            <source>Sykluser (1 - max)</source>
            <translation>Cycles (1 - max)</translation>
        </message>
        <message>
            <source>Tid mellom min. punkt</source>
            <translation>Time between min. points</translation>
        </message>
        <message>
            <source>Start første run (minutter)</source>
            <translation>Start of first run (minutes)</translation>
        </message>
        <message>
            <source>Antall minutter før min. punkt</source>
            <translation>Minutes before min. point</translation>
        </message>
        <message>
            <source>Antall minutter etter min. punkt</source>
            <translation>Minutes after min. point</translation>
        </message>
        <message>
            <source>Største opphold i et løp (s)</source>
            <translation>Largest gap in a run (s)</translation>
        </message>
        <message>
            <source>Antall behandlede linjer:</source>
            <translation>Lines processed:</translation>
        </message>
        <message>
            <source>Om programmet</source>
            <translation>About</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Nei</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Avbryt</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Åpne</source>
            <translation>Open</translation>
        </message>
        <message>
            <source>Søk i:</source>
            <translation>Look in:</translation>
        </message>
        <message>
            <source>Filnavn:</source>
            <translation>File name:</translation>
        </message>
        <message>
            <source>Filtype:</source>
            <translation>Files of type:</translation>
        </message>
        <message>
            <source>%1 trenger en verdi</source>
            <translation>%1 needs a value</translation>
        </message>
        <message>
            <source>mangler %1</source>
            <translation>missing %1</translation>
        </message>
        <message>
            <source>ukjent argument: %1</source>
            <translation>unknown argument: %1</translation>
        </message>
        <message>
            <source>status</source>
            <translation>status</translation>
        </message>
        <message>
            <source>import FIL [--no]</source>
            <translation>import FILE [--no]</translation>
        </message>
        <message>
            <source>follow FIL [--interval S] [--until-idle S] [--no]</source>
            <translation>follow FILE [--interval S] [--until-idle S] [--no]</translation>
        </message>
        <message>
            <source>graph [--x minutes|line|clock] [--log] [--columns BOKSTAVER] [--png FIL] [--svg FIL] [--pdf FIL] [--size BxH] [--points FIL] [--overlay [--cycles 1,5,10-30|first-last|every:N] [--align start|turning|zero] [--normalised]]</source>
            <translation>graph [--x minutes|line|clock] [--log] [--columns LETTERS] [--png FILE] [--svg FILE] [--pdf FILE] [--size WxH] [--points FILE] [--overlay [--cycles 1,5,10-30|first-last|every:N] [--align start|turning|zero] [--normalised]]</translation>
        </message>
        <message>
            <source>figure [--pdf FIL] [--svg FIL] [--png FIL] [--width MM|one-column|two-column] [--height MM] [--font PT] [--dpi N] [grafens valg]</source>
            <translation>figure [--pdf FILE] [--svg FILE] [--png FILE] [--width MM|one-column|two-column] [--height MM] [--font PT] [--dpi N] [graph's options]</translation>
        </message>
        <message>
            <source>title-combined [--title TEKST | --cancel]</source>
            <translation>title-combined [--title TEXT | --cancel]</translation>
        </message>
        <message>
            <source>title-single [--title TEKST | --cancel]</source>
            <translation>title-single [--title TEXT | --cancel]</translation>
        </message>
        <message>
            <source>export-single [--name TEKST] [--no]</source>
            <translation>export-single [--name TEXT] [--no]</translation>
        </message>
        <message>
            <source>export-combined [--name TEKST] [--period TEKST] [--no]</source>
            <translation>export-combined [--name TEXT] [--period TEXT] [--no]</translation>
        </message>
        <message>
            <source>bremlo-batch kjører Bremlos kommandoer uten vindu, på programmappa.

</source>
            <translation>bremlo-batch runs Bremlo's commands without a window, on the program folder.

</translation>
        </message>
        <message>
            <source>--x tar minutes, line eller clock</source>
            <translation>--x takes minutes, line or clock</translation>
        </message>
        <message>
            <source>--size tar BREDDExHØYDE i punkter, for eksempel 1200x700</source>
            <translation>--size takes WIDTHxHEIGHT in pixels, for example 1200x700</translation>
        </message>
        <message>
            <source>Finner ingen kolonne %1 i kolonnelista.</source>
            <translation>Finds no column %1 in the column list.</translation>
        </message>
        <message>
            <source>--align tar start, turning eller zero</source>
            <translation>--align takes start, turning or zero</translation>
        </message>
        <message>
            <source>--cycles tar all, first-last, every:N eller en liste som 1,5,10-30</source>
            <translation>--cycles takes all, first-last, every:N or a list such as 1,5,10-30</translation>
        </message>
        <message>
            <source>--width tar millimeter, one-column (85) eller two-column (180)</source>
            <translation>--width takes millimetres, one-column (85) or two-column (180)</translation>
        </message>
        <message>
            <source>--height tar millimeter</source>
            <translation>--height takes millimetres</translation>
        </message>
        <message>
            <source>--font tar punkter</source>
            <translation>--font takes points</translation>
        </message>
        <message>
            <source>--dpi tar et helt tall</source>
            <translation>--dpi takes a whole number</translation>
        </message>
        <message>
            <source>Graf: %1 punkter for %2 linjer, %3 snupunkter
</source>
            <translation>Chart: %1 points for %2 lines, %3 turning points
</translation>
        </message>
        <message>
            <source>Overlegg: %1 sykluser
</source>
            <translation>Overlay: %1 cycles
</translation>
        </message>
        <message>
            <source>Ingen sykluser å legge over hverandre: kjør «cycles» på kolonnen først, eller velg andre sykluser.</source>
            <translation>No cycles to lay over each other: run “cycles” on the column first, or choose other cycles.</translation>
        </message>
        <message>
            <source>figure trenger --pdf, --svg eller --png</source>
            <translation>figure needs --pdf, --svg or --png</translation>
        </message>
        <message>
            <source>Filnavn</source>
            <translation>File name</translation>
        </message>
        <message>
            <source>Periode</source>
            <translation>Period</translation>
        </message>
        <message>
            <source>FIL</source>
            <translation>FILE</translation>
        </message>
        <message>
            <source>%1 krever et antall sekunder, ikke «%2»</source>
            <translation>%1 takes a number of seconds, not “%2”</translation>
        </message>
        <message>
            <source>--mode tar adsorpsjon eller desorpsjon</source>
            <translation>--mode takes adsorpsjon or desorpsjon</translation>
        </message>
        <message>
            <source>--set tar TextN=TEKST, N fra 1 til 6</source>
            <translation>--set takes TextN=TEXT, N from 1 to 6</translation>
        </message>
        <message>
            <source>ukjent valg: %1</source>
            <translation>unknown option: %1</translation>
        </message>
        <message>
            <source>--column og --letter kan ikke brukes sammen</source>
            <translation>--column and --letter cannot be used together</translation>
        </message>
        <message>
            <source>mangler kommando</source>
            <translation>missing command</translation>
        </message>
        <message>
            <source>Detaljer: </source>
            <translation>Details: </translation>
        </message>
        <message>
            <source>ukjent kommando: %1</source>
            <translation>unknown command: %1</translation>
        </message>
        <message>
            <source>%1 trenger et tall, ikke %2</source>
            <translation>%1 needs a number, not %2</translation>
        </message>
        <message>
            <source>--baseline-minutes må være større enn 0</source>
            <translation>--baseline-minutes must be greater than 0</translation>
        </message>
        <message>
            <source>--baseline-minutes kan være høyst %1 (en uke)</source>
            <translation>--baseline-minutes can be at most %1 (a week)</translation>
        </message>
        <message>
            <source>--baseline-method må være linje eller før, ikke %1</source>
            <translation>--baseline-method must be linje or før, not %1</translation>
        </message>
        <message>
            <source>%1 kan ikke være negativ</source>
            <translation>%1 cannot be negative</translation>
        </message>
        <message>
            <source>--noise-lines må være et helt tall, minst 1</source>
            <translation>--noise-lines must be a whole number, at least 1</translation>
        </message>
        <message>
            <source>--ratio-column må være en kolonnebokstav, ikke %1</source>
            <translation>--ratio-column must be a column letter, not %1</translation>
        </message>
        <message>
            <source>--gas-celsius må være over -273,15 og --gas-atm større enn 0</source>
            <translation>--gas-celsius must be above -273.15 and --gas-atm greater than 0</translation>
        </message>
        <message>
            <source>--shape må være dypp eller spylt, ikke %1</source>
            <translation>--shape must be dypp or spylt, not %1</translation>
        </message>
        <message>
            <source>--feed-minutes må være større enn 0 og høyst %1</source>
            <translation>--feed-minutes must be greater than 0 and at most %1</translation>
        </message>
        <message>
            <source>--carrier må være en kolonnebokstav fra C til L, ikke %1</source>
            <translation>--carrier must be a column letter from C to L, not %1</translation>
        </message>
        <message>
            <source>Start søking</source>
            <translation>Start searching</translation>
        </message>
        <message>
            <source>Minste verdi</source>
            <translation>Smallest value</translation>
        </message>
        <message>
            <source>--flow, --feed og --mass må gis sammen</source>
            <translation>--flow, --feed and --mass must be given together</translation>
        </message>
        <message>
            <source>--flow, --feed og --mass må være større enn 0</source>
            <translation>--flow, --feed and --mass must be greater than 0</translation>
        </message>
        <message>
            <source>%1 må være større enn 0</source>
            <translation>%1 must be greater than 0</translation>
        </message>
        <message>
            <source>--velocity trenger --bed-length</source>
            <translation>--velocity needs --bed-length</translation>
        </message>
        <message>
            <source>--model må være linear, exponential, residual eller best, ikke %1</source>
            <translation>--model must be linear, exponential, residual or best, not %1</translation>
        </message>
        <message>
            <source>--cycles-ahead må være et helt tall, minst 1</source>
            <translation>--cycles-ahead must be a whole number, at least 1</translation>
        </message>
        <message>
            <source>--title og --cancel kan ikke brukes sammen</source>
            <translation>--title and --cancel cannot be used together</translation>
        </message>
        <message>
            <source>Tittel</source>
            <translation>Title</translation>
        </message>
        <message>
            <source>Logaritmisk verdiakse</source>
            <translation>Logarithmic value axis</translation>
        </message>
        <message>
            <source>Vis integrasjonsvinduer og grunnlinjer</source>
            <translation>Show integration windows and baselines</translation>
        </message>
        <message>
            <source>Overlegg sykluser</source>
            <translation>Overlay cycles</translation>
        </message>
        <message>
            <source>Normalisert (C/C0)</source>
            <translation>Normalised (C/C0)</translation>
        </message>
        <message>
            <source>Lagre bilde…</source>
            <translation>Save picture…</translation>
        </message>
        <message>
            <source>Lagre figur…</source>
            <translation>Save figure…</translation>
        </message>
        <message>
            <source>Hele grafen</source>
            <translation>Whole chart</translation>
        </message>
        <message>
            <source>Graf</source>
            <translation>Chart</translation>
        </message>
        <message>
            <source>Dra et rektangel eller bruk hjulet for å forstørre (over en akse: bare den aksen); dra med høyre knapp eller Ctrl for å flytte; dobbeltklikk viser hele grafen</source>
            <translation>Drag a rectangle or use the wheel to zoom (over an axis: that axis only); drag with the right button or Ctrl to move; a double click shows the whole chart</translation>
        </message>
        <message>
            <source>Kryss av kolonnene som skal vises</source>
            <translation>Tick the columns to show</translation>
        </message>
        <message>
            <source>Tidsakse</source>
            <translation>Time axis</translation>
        </message>
        <message>
            <source>Minutter etter første linje, klokkeslett eller linjenummer</source>
            <translation>Minutes after the first line, clock time or line number</translation>
        </message>
        <message>
            <source>Viser hver syklus' integrasjonsvindu og grunnlinje fra syklusanalysen</source>
            <translation>Shows each cycle's integration window and baseline from the cycle analysis</translation>
        </message>
        <message>
            <source>Legger syklusene over hverandre, farget etter syklusnummer</source>
            <translation>Lays the cycles over each other, coloured by cycle number</translation>
        </message>
        <message>
            <source>Nullpunkt</source>
            <translation>Zero point</translation>
        </message>
        <message>
            <source>Tiden regnes fra integrasjonsvinduets start, fra snupunktet eller fra samlegrafens nullpunkt</source>
            <translation>The time is counted from the start of the integration window, from the turning point or from the combined chart's zero point</translation>
        </message>
        <message>
            <source>C/C0 = (verdi − S0) / (grunnlinje − S0) for hver syklus</source>
            <translation>C/C0 = (value − S0) / (baseline − S0) for each cycle</translation>
        </message>
        <message>
            <source>Sykluser</source>
            <translation>Cycles</translation>
        </message>
        <message>
            <source>Alle</source>
            <translation>All</translation>
        </message>
        <message>
            <source>Hver n-te</source>
            <translation>Every n-th</translation>
        </message>
        <message>
            <source>Første og siste</source>
            <translation>First and last</translation>
        </message>
        <message>
            <source>Liste</source>
            <translation>List</translation>
        </message>
        <message>
            <source>Syklusnumre og intervaller skilt med komma, for eksempel 1,5,10-30</source>
            <translation>Cycle numbers and ranges separated by commas, for example 1,5,10-30</translation>
        </message>
        <message>
            <source>Tid fra</source>
            <translation>Time from</translation>
        </message>
        <message>
            <source>Lagrer grafen som figur til en artikkel: PDF, SVG eller PNG, bredde i mm og skrift i punkter</source>
            <translation>Saves the chart as a figure for a paper: PDF, SVG or PNG, width in mm and text in points</translation>
        </message>
        <message>
            <source>%1 %2 med verdi 0 eller lavere vises ikke på logaritmisk akse.</source>
            <translation>%1 %2 with a value of 0 or lower are not shown on a logarithmic axis.</translation>
        </message>
        <message>
            <source>linje</source>
            <translation>line</translation>
        </message>
        <message>
            <source>linjer</source>
            <translation>lines</translation>
        </message>
        <message>
            <source>Kolonnen kan ikke leses: </source>
            <translation>The column cannot be read: </translation>
        </message>
        <message>
            <source>Kolonnen kan ikke leses: en ukjent feil.</source>
            <translation>The column cannot be read: an unknown failure.</translation>
        </message>
        <message>
            <source>Syklusene kan ikke leses: </source>
            <translation>The cycles cannot be read: </translation>
        </message>
        <message>
            <source>Syklusene kan ikke leses: en ukjent feil.</source>
            <translation>The cycles cannot be read: an unknown failure.</translation>
        </message>
        <message>
            <source>Utsnittet kan ikke leses: </source>
            <translation>The section cannot be read: </translation>
        </message>
        <message>
            <source>Syklus %1   %2 minutter   %3: %4</source>
            <translation>Cycle %1   %2 minutes   %3: %4</translation>
        </message>
        <message>
            <source>Linje %1   %2   %3 minutter   %4: %5</source>
            <translation>Line %1   %2   %3 minutes   %4: %5</translation>
        </message>
        <message>
            <source>Lagre bilde</source>
            <translation>Save picture</translation>
        </message>
        <message>
            <source>PNG-bilde (*.png);;SVG-bilde (*.svg);;PDF-dokument (*.pdf)</source>
            <translation>PNG picture (*.png);;SVG picture (*.svg);;PDF document (*.pdf)</translation>
        </message>
        <message>
            <source>Bildets størrelse</source>
            <translation>Size of the picture</translation>
        </message>
        <message>
            <source> punkter</source>
            <translation> pixels</translation>
        </message>
        <message>
            <source>Størrelsen vinduet viser grafen i, eller en annen:</source>
            <translation>The size the window shows the chart at, or another:</translation>
        </message>
        <message>
            <source>Bredde</source>
            <translation>Width</translation>
        </message>
        <message>
            <source>Høyde</source>
            <translation>Height</translation>
        </message>
        <message>
            <source>Figuren må være mellom 10 og 1000 mm bred og høy.</source>
            <translation>The figure must be between 10 and 1000 mm wide and high.</translation>
        </message>
        <message>
            <source>Skriftstørrelsen må være mellom 4 og 72 punkter.</source>
            <translation>The font size must be between 4 and 72 points.</translation>
        </message>
        <message>
            <source>Oppløsningen må være mellom 50 og 2400 dpi.</source>
            <translation>The resolution must be between 50 and 2400 dpi.</translation>
        </message>
        <message>
            <source>Figuren «%1» må ha endelsen .pdf, .svg eller .png.</source>
            <translation>The figure “%1” must end in .pdf, .svg or .png.</translation>
        </message>
        <message>
            <source>Det er ikke nok minne til en figur av den størrelsen.</source>
            <translation>There is not enough memory for a figure of that size.</translation>
        </message>
        <message>
            <source>Kan ikke lagre figuren «%1».</source>
            <translation>Cannot save the figure “%1”.</translation>
        </message>
        <message>
            <source>Lagre figur</source>
            <translation>Save figure</translation>
        </message>
        <message>
            <source>Én spalte (85 mm)</source>
            <translation>One column (85 mm)</translation>
        </message>
        <message>
            <source>To spalter (180 mm)</source>
            <translation>Two columns (180 mm)</translation>
        </message>
        <message>
            <source>Annen bredde</source>
            <translation>Other width</translation>
        </message>
        <message>
            <source> mm</source>
            <translation> mm</translation>
        </message>
        <message>
            <source> pt</source>
            <translation> pt</translation>
        </message>
        <message>
            <source> dpi</source>
            <translation> dpi</translation>
        </message>
        <message>
            <source>Skriftstørrelse</source>
            <translation>Font size</translation>
        </message>
        <message>
            <source>Oppløsning (PNG)</source>
            <translation>Resolution (PNG)</translation>
        </message>
        <message>
            <source>PDF-dokument (*.pdf);;SVG-bilde (*.svg);;PNG-bilde (*.png)</source>
            <translation>PDF document (*.pdf);;SVG picture (*.svg);;PNG picture (*.png)</translation>
        </message>
        <message>
            <source>Tid (min)</source>
            <translation>Time (min)</translation>
        </message>
        <message>
            <source>Verdi</source>
            <translation>Value</translation>
        </message>
        <message>
            <source>Syklus %1</source>
            <translation>Cycle %1</translation>
        </message>
        <message>
            <source>Terskel %1</source>
            <translation>Threshold %1</translation>
        </message>
        <message>
            <source>Snupunkter</source>
            <translation>Turning points</translation>
        </message>
        <message>
            <source>Minutter</source>
            <translation>Minutes</translation>
        </message>
        <message>
            <source>Tid</source>
            <translation>Time</translation>
        </message>
        <message>
            <source>Linje</source>
            <translation>Line</translation>
        </message>
        <message>
            <source>Bildet må være minst 1 × 1 punkt.</source>
            <translation>The picture must be at least 1 × 1 pixel.</translation>
        </message>
        <message>
            <source>Bildet «%1» må ha endelsen .png, .svg eller .pdf.</source>
            <translation>The picture “%1” must end in .png, .svg or .pdf.</translation>
        </message>
        <message>
            <source>Kan ikke lagre bildet «%1».</source>
            <translation>Cannot save the picture “%1”.</translation>
        </message>
        <message>
            <source> Bremlo starter ikke uten den, for den har passordet til databasen. Sørg for at du kan lese fila, og start på nytt.</source>
            <translation> Bremlo does not start without it, for it holds the password of the database. Make sure you can read the file, and start again.</translation>
        </message>
        <message>
            <source>fila kan ikke tolkes.</source>
            <translation>the file cannot be interpreted.</translation>
        </message>
        <message>
            <source>disken er full. Gjør plass på disken og prøv igjen.</source>
            <translation>the disk is full. Make room on the disk and try again.</translation>
        </message>
        <message>
            <source>du har ikke skrivetilgang.</source>
            <translation>you have no write access.</translation>
        </message>
        <message>
            <source>du har ikke lesetilgang.</source>
            <translation>you have no read access.</translation>
        </message>
        <message>
            <source>Bremlo er allerede i gang i mappen «%1». Avslutt det andre vinduet først.</source>
            <translation>Bremlo is already running in the folder “%1”. Close the other window first.</translation>
        </message>
        <message>
            <source>Bremlo er i gang i mappen «%1» på maskinen «%2» (låsefila «%3»). Avslutt Bremlo der først. Er Bremlo ikke i gang der lenger, kan du slette låsefila og starte på nytt.</source>
            <translation>Bremlo is running in the folder “%1” on the machine “%2” (the lock file “%3”). Close Bremlo there first. If Bremlo no longer runs there, you can delete the lock file and start again.</translation>
        </message>
        <message>
            <source>Låsefila «%1» kan ikke leses: %2 Når Bremlo ikke er i gang i mappen «%3», kan du slette låsefila og starte på nytt.</source>
            <translation>The lock file “%1” cannot be read: %2 When Bremlo is not running in the folder “%3”, you can delete the lock file and start again.</translation>
        </message>
        <message>
            <source>Bremlo kan ikke skrive i programmappen «%1»: %2</source>
            <translation>Bremlo cannot write in the program folder “%1”: %2</translation>
        </message>
        <message>
            <source>Bremlo kan ikke skrive i programmappen «%1». Sjekk at du har skrivetilgang til mappen.</source>
            <translation>Bremlo cannot write in the program folder “%1”. Check that you have write access to the folder.</translation>
        </message>
        <message>
            <source> -&gt; Ja</source>
            <translation> -&gt; Yes</translation>
        </message>
        <message>
            <source> -&gt; Nei</source>
            <translation> -&gt; No</translation>
        </message>
        <message>
            <source>(Avbryt)</source>
            <translation>(Cancel)</translation>
        </message>
        <message>
            <source>fila eller mappen finnes ikke</source>
            <translation>the file or folder does not exist</translation>
        </message>
        <message>
            <source>du har ikke tilgang til fila</source>
            <translation>you have no access to the file</translation>
        </message>
        <message>
            <source>disken er full</source>
            <translation>the disk is full</translation>
        </message>
        <message>
            <source>databasen eller disken er full</source>
            <translation>the database or the disk is full</translation>
        </message>
        <message>
            <source>fila er ikke en database, eller passordet passer ikke</source>
            <translation>the file is not a database, or the password does not fit</translation>
        </message>
        <message>
            <source>databasen er låst av et annet program</source>
            <translation>the database is locked by another program</translation>
        </message>
        <message>
            <source>disken er skrivebeskyttet</source>
            <translation>the disk is write-protected</translation>
        </message>
        <message>
            <source>databasen er skrivebeskyttet</source>
            <translation>the database is write-protected</translation>
        </message>
        <message>
            <source>databasefila kan ikke åpnes</source>
            <translation>the database file cannot be opened</translation>
        </message>
        <message>
            <source>
Opprinnelig melding: </source>
            <translation>
Original message: </translation>
        </message>
        <message>
            <source>Det er ikke nok minne.</source>
            <translation>There is not enough memory.</translation>
        </message>
        <message>
            <source>Kan ikke %1 fila «%2»: %3</source>
            <translation>Cannot %1 the file “%2”: %3</translation>
        </message>
        <message>
            <source>åpne</source>
            <translation>open</translation>
        </message>
        <message>
            <source>en logg i UTF-16 kan importeres, men ikke følges</source>
            <translation>a log in UTF-16 can be imported, but not followed</translation>
        </message>
        <message>
            <source>en linje er lengre enn %1 MB</source>
            <translation>a line is longer than %1 MB</translation>
        </message>
        <message>
            <source>Det oppstod en feil i denne rutinen</source>
            <translation>A failure occurred in this routine</translation>
        </message>
        <message>
            <source>Snupunktene er skrevet til SnuPunkter.txt, men syklusdataene kunne ikke beregnes, så Syklusdata.txt mangler.</source>
            <translation>The turning points are written to SnuPunkter.txt, but the cycle data could not be computed, so Syklusdata.txt is missing.</translation>
        </message>
        <message>
            <source>Mer enn 32 767 løp ligger under søkeverdien. Velg en søkeverdi lenger fra grunnlinjen, så støyen ikke deler opp løpene.</source>
            <translation>More than 32 767 runs lie below the search value. Choose a search value further from the baseline, so that the noise does not split the runs.</translation>
        </message>
        <message>
            <source>%1 ble ikke oppgitt: inndataboksen ble avbrutt.</source>
            <translation>%1 was not given: the input box was cancelled.</translation>
        </message>
        <message>
            <source>%1 er tom. Skriv et tall.</source>
            <translation>%1 is empty. Write a number.</translation>
        </message>
        <message>
            <source>%1 «%2» er ikke et tall fra %3 til %4 med «%5» som desimaltegn.</source>
            <translation>%1 “%2” is not a number from %3 to %4 with “%5” as the decimal sign.</translation>
        </message>
        <message>
            <source>Starten av søket (minutter)</source>
            <translation>The start of the search (minutes)</translation>
        </message>
        <message>
            <source>Søkeverdien</source>
            <translation>The search value</translation>
        </message>
        <message>
            <source>Starten av søket, %1 minutter etter den første linjen, ligger utenfor årene 0 til 9999.</source>
            <translation>The start of the search, %1 minutes after the first line, lies outside the years 0 to 9999.</translation>
        </message>
        <message>
            <source>Kolonnen har ingen verdi etter starten av søket, %1 (%2 minutter etter den første linjen). Velg en tidligere start.</source>
            <translation>The column has no value after the start of the search, %1 (%2 minutes after the first line). Choose an earlier start.</translation>
        </message>
        <message>
            <source>
Linjene går bakover i tid: den første er fra %1, den siste fra %2. Søket går fremover i tid fra den første linjen; sorter loggen etter tid og importer den på nytt.</source>
            <translation>
The lines go backwards in time: the first is from %1, the last from %2. The search goes forwards in time from the first line; sort the log by time and import it again.</translation>
        </message>
        <message>
            <source>Tiden mellom den andre og den tredje syklusen, %1 minutter, er for lang.</source>
            <translation>The time between the second and the third cycle, %1 minutes, is too long.</translation>
        </message>
        <message>
            <source>Start søking etter X minutter</source>
            <translation>Start searching after X minutes</translation>
        </message>
        <message>
            <source>Den minste verdien er </source>
            <translation>The smallest value is </translation>
        </message>
        <message>
            <source>. Oppgi søkeverdien som skal brukes under:</source>
            <translation>. Give the search value to use below:</translation>
        </message>
        <message>
            <source>Ingen datapunkter er lavere enn den angitte verdien (</source>
            <translation>No data points are lower than the value given (</translation>
        </message>
        <message>
            <source>mindre</source>
            <translation>smaller</translation>
        </message>
        <message>
            <source>større</source>
            <translation>greater</translation>
        </message>
        <message>
            <source>Det ble funnet %1 sykluser. Den første syklusen med en verdi %2 enn %3 er ved tidspunktet %4 (%5 minutter etter oppstart).
Intervallet mellom den første og andre syklusen er ca. %6 minutter. Vil du sette inn disse verdiene som valg i oppsettet?</source>
            <translation>%1 cycles were found. The first cycle with a value %2 than %3 is at the time %4 (%5 minutes after the start).
The interval between the first and the second cycle is about %6 minutes. Do you want to put these values into the settings?</translation>
        </message>
        <message>
            <source>«%1» er ikke et opphold i et løp: oppgi et helt antall sekunder fra 1 til %2.</source>
            <translation>“%1” is not a gap in a run: give a whole number of seconds from 1 to %2.</translation>
        </message>
        <message>
            <source>Linja gapSeconds=%1 under [cycles] i «%2» er ikke et opphold i et løp: den må være et helt antall sekunder fra 1 til %3. Rett linja i fila, eller slett den, så brukes %4 sekunder.</source>
            <translation>The line gapSeconds=%1 under [cycles] in “%2” is not a gap in a run: it must be a whole number of seconds from 1 to %3. Correct the line in the file, or delete it, and %4 seconds are used.</translation>
        </message>
        <message>
            <source>En linje må leses av databasen selv.</source>
            <translation>A line must be read by the database itself.</translation>
        </message>
        <message>
            <source>Malfila finnes ikke</source>
            <translation>The template file does not exist</translation>
        </message>
        <message>
            <source>Angi tittel</source>
            <translation>Give a title</translation>
        </message>
        <message>
            <source>Finnes det data i tabellen?</source>
            <translation>Is there data in the table?</translation>
        </message>
        <message>
            <source>Angi antall minutter større enn ventilskift, mindre enn makspunktet for desorpsjonskurva:</source>
            <translation>Give a number of minutes greater than the valve switch, smaller than the maximum of the desorption curve:</translation>
        </message>
        <message>
            <source>Perioden er ikke et tall: %1</source>
            <translation>The period is not a number: %1</translation>
        </message>
        <message>
            <source>Eksporten er ferdig</source>
            <translation>The export is done</translation>
        </message>
        <message>
            <source>Vil du lage excel-filer for %1 run?</source>
            <translation>Do you want to make Excel files for %1 runs?</translation>
        </message>
        <message>
            <source>Vil du lage en samlefil for %1 run?</source>
            <translation>Do you want to make a combined file for %1 runs?</translation>
        </message>
        <message>
            <source>Du må først finne antall sykluser</source>
            <translation>You must find the number of cycles first</translation>
        </message>
        <message>
            <source>Kan ikke lage mappen %1</source>
            <translation>Cannot make the folder %1</translation>
        </message>
        <message>
            <source>Du mangler malfila</source>
            <translation>The template file is missing</translation>
        </message>
        <message>
            <source>Angi filnavn</source>
            <translation>Give a file name</translation>
        </message>
        <message>
            <source>%1 er ikke et tall: %2</source>
            <translation>%1 is not a number: %2</translation>
        </message>
        <message>
            <source>%1 er ikke et heltall fra -32768 til 32767</source>
            <translation>%1 is not a whole number from -32768 to 32767</translation>
        </message>
        <message>
            <source>Snupunktfila har ikke noe snupunkt for syklus %1</source>
            <translation>The turning-point file has no turning point for cycle %1</translation>
        </message>
        <message>
            <source>Snupunktet for syklus %1 er ikke et tidspunkt: %2</source>
            <translation>The turning point of cycle %1 is not a time: %2</translation>
        </message>
        <message>
            <source>%1 minutter er utenfor kalenderen</source>
            <translation>%1 minutes is outside the calendar</translation>
        </message>
        <message>
            <source>Tidspunktet er utenfor kalenderen</source>
            <translation>The time is outside the calendar</translation>
        </message>
        <message>
            <source>Filnavnet kan ikke inneholde skråstrek, kolon, spørsmålstegn, stjerne, anførselstegn, &lt; &gt; | eller kontrolltegn. Velg et annet navn.</source>
            <translation>The file name cannot hold a slash, colon, question mark, asterisk, quotation mark, &lt; &gt; | or control characters. Choose another name.</translation>
        </message>
        <message>
            <source>Filnavnet kan ikke bestå av bare mellomrom. Velg et annet navn.</source>
            <translation>The file name cannot be spaces only. Choose another name.</translation>
        </message>
        <message>
            <source>Filnavnet kan ikke bestå av bare punktum og mellomrom. Velg et annet navn.</source>
            <translation>The file name cannot be full stops and spaces only. Choose another name.</translation>
        </message>
        <message>
            <source>Filnavnet er for langt. Velg et kortere navn.</source>
            <translation>The file name is too long. Choose a shorter name.</translation>
        </message>
        <message>
            <source>%1 (Run %2)</source>
            <translation>%1 (Run %2)</translation>
        </message>
        <message>
            <source>Run %1 har flere linjer enn arket tar</source>
            <translation>Run %1 has more lines than the sheet holds</translation>
        </message>
        <message>
            <source>Tabellen har ingen linjer</source>
            <translation>The table has no lines</translation>
        </message>
        <message>
            <source>Eksporten er ferdig!</source>
            <translation>The export is done!</translation>
        </message>
        <message>
            <source>Sammendraget er lagret i %1</source>
            <translation>The summary is saved in %1</translation>
        </message>
        <message>
            <source>Sammendrag</source>
            <translation>Summary</translation>
        </message>
        <message>
            <source>Metode</source>
            <translation>Method</translation>
        </message>
        <message>
            <source>Kolonne</source>
            <translation>Column</translation>
        </message>
        <message>
            <source>Modus</source>
            <translation>Mode</translation>
        </message>
        <message>
            <source>Søkeverdi (terskel)</source>
            <translation>Search value (threshold)</translation>
        </message>
        <message>
            <source>Start søking etter (minutter)</source>
            <translation>Start searching after (minutes)</translation>
        </message>
        <message>
            <source>Grunnlinje (minutter)</source>
            <translation>Baseline (minutes)</translation>
        </message>
        <message>
            <source>Gasstrøm (mL/min ved 0 °C og 1 atm)</source>
            <translation>Gas flow (mL/min at 0 °C and 1 atm)</translation>
        </message>
        <message>
            <source>Andel av gassen i føden</source>
            <translation>Fraction of the gas in the feed</translation>
        </message>
        <message>
            <source>Prøvens masse (g)</source>
            <translation>Mass of the sample (g)</translation>
        </message>
        <message>
            <source>Blindprøvens støkiometriske tid (min)</source>
            <translation>Stoichiometric time of the blank (min)</translation>
        </message>
        <message>
            <source>ukalibrert</source>
            <translation>uncalibrated</translation>
        </message>
        <message>
            <source>verdien er for stor eller for liten til å regnes ut</source>
            <translation>the value is too large or too small to compute</translation>
        </message>
        <message>
            <source>Programversjon</source>
            <translation>Program version</translation>
        </message>
        <message>
            <source>Logg</source>
            <translation>Log</translation>
        </message>
        <message>
            <source>Antall linjer</source>
            <translation>Number of lines</translation>
        </message>
        <message>
            <source>Stabilitet</source>
            <translation>Stability</translation>
        </message>
        <message>
            <source>Kapasitet</source>
            <translation>Capacity</translation>
        </message>
        <message>
            <source>Modell</source>
            <translation>Model</translation>
        </message>
        <message>
            <source>Parameter</source>
            <translation>Parameter</translation>
        </message>
        <message>
            <source>Standardfeil</source>
            <translation>Standard error</translation>
        </message>
        <message>
            <source>95 % nedre</source>
            <translation>95 % lower</translation>
        </message>
        <message>
            <source>95 % øvre</source>
            <translation>95 % upper</translation>
        </message>
        <message>
            <source>AICc</source>
            <translation>AICc</translation>
        </message>
        <message>
            <source>Valgt modell</source>
            <translation>Chosen model</translation>
        </message>
        <message>
            <source>Beholdt etter %1 sykluser (%)</source>
            <translation>Retained after %1 cycles (%)</translation>
        </message>
        <message>
            <source>Sykluser igjen til %1 %</source>
            <translation>Cycles left to %1 %</translation>
        </message>
        <message>
            <source>Tilpasset (%1)</source>
            <translation>Fitted (%1)</translation>
        </message>
        <message>
            <source>Ukjent databasemotor i tilkoblingsteksten: «%1».</source>
            <translation>Unknown database engine in the connection text: “%1”.</translation>
        </message>
        <message>
            <source>Tilkoblingsteksten mangler Data Source.</source>
            <translation>The connection text lacks Data Source.</translation>
        </message>
        <message>
            <source>Verdien «%1» er ikke et tall.</source>
            <translation>The value “%1” is not a number.</translation>
        </message>
        <message>
            <source>Feltet har ingen verdi (null).</source>
            <translation>The field has no value (null).</translation>
        </message>
        <message>
            <source>Verdien «%1» er ikke et tidspunkt.</source>
            <translation>The value “%1” is not a time.</translation>
        </message>
        <message>
            <source>Databasefeil: forbi siste linje.</source>
            <translation>Database error: past the last line.</translation>
        </message>
        <message>
            <source>Databasefeil: kan ikke gå tilbake en linje her.</source>
            <translation>Database error: cannot go back a line here.</translation>
        </message>
        <message>
            <source>Databasefeil: spørringen har ikke feltet «%1».</source>
            <translation>Database error: the query has no field “%1”.</translation>
        </message>
        <message>
            <source>Databasefeil: feltnummer utenfor spørringen.</source>
            <translation>Database error: field number outside the query.</translation>
        </message>
        <message>
            <source>Databasefeil: ingen gjeldende linje.</source>
            <translation>Database error: no current line.</translation>
        </message>
        <message>
            <source>Databasen er ikke åpen.</source>
            <translation>The database is not open.</translation>
        </message>
        <message>
            <source>databasen er ikke åpen</source>
            <translation>the database is not open</translation>
        </message>
        <message>
            <source>Kan ikke åpne databasen «%1»</source>
            <translation>Cannot open the database “%1”</translation>
        </message>
        <message>
            <source>%1: fila finnes ikke.</source>
            <translation>%1: the file does not exist.</translation>
        </message>
        <message>
            <source>passordet er tomt.</source>
            <translation>the password is empty.</translation>
        </message>
        <message>
            <source>Følgingen av loggen ble avbrutt: %1
Linjene som alt er lagret, er som før.</source>
            <translation>Following the log was stopped: %1
The lines already stored are as before.</translation>
        </message>
        <message>
            <source>Fila «%1» er blitt kortere enn det som alt er lest.</source>
            <translation>The file “%1” has become shorter than what was already read.</translation>
        </message>
        <message>
            <source>Fila «%1» er byttet ut med en annen fil.</source>
            <translation>The file “%1” has been replaced by another file.</translation>
        </message>
        <message>
            <source>Fila «%1» finnes ikke lenger.</source>
            <translation>The file “%1” no longer exists.</translation>
        </message>
        <message>
            <source> Følgingen er stoppet, og linjene som alt er lagret, er som før.
Vil du lese fila på nytt, importer den med «Følg loggen» eller «1. Velg og importer fil».</source>
            <translation> The following has stopped, and the lines already stored are as before.
To read the file anew, import it with “Follow the log” or “1. Choose and import file”.</translation>
        </message>
        <message>
            <source>Fila «%1» har ingen hel linje ennå. Følg loggen igjen når overskriften er skrevet.</source>
            <translation>The file “%1” has no whole line yet. Follow the log again once its heading is written.</translation>
        </message>
        <message>
            <source>Importen ble avbrutt: %1</source>
            <translation>The import was stopped: %1</translation>
        </message>
        <message>
            <source>
Databasen og kolonnelista er som før importen.</source>
            <translation>
The database and the column list are as before the import.</translation>
        </message>
        <message>
            <source> og </source>
            <translation> and </translation>
        </message>
        <message>
            <source>Fila «%1» er ikke en vanlig fil og kan ikke importeres. Velg en loggfil.</source>
            <translation>The file “%1” is not a regular file and cannot be imported. Choose a log file.</translation>
        </message>
        <message>
            <source>Fila «%1» er en av Bremlos egne filer i programmappen og kan ikke importeres. Velg en loggfil.</source>
            <translation>The file “%1” is one of Bremlo's own files in the program folder and cannot be imported. Choose a log file.</translation>
        </message>
        <message>
            <source>Fila har %1 kanaler, og bare de %2 første ble lagret. %3 ble ikke lagret: %4.</source>
            <translation>The file has %1 channels, and only the first %2 were stored. %3 were not stored: %4.</translation>
        </message>
        <message>
            <source>%1 med feil antall felt (en datalinje skal ha fra 4 til 13 felt)</source>
            <translation>%1 with a wrong number of fields (a data line has from 4 to 13 fields)</translation>
        </message>
        <message>
            <source>%1 med dato og tid som ikke kan leses</source>
            <translation>%1 with a date and time that cannot be read</translation>
        </message>
        <message>
            <source>%1 med et tall som er for stort</source>
            <translation>%1 with a number that is too large</translation>
        </message>
        <message>
            <source>%1 uten tid, relativ tid og måling for den første kanalen</source>
            <translation>%1 without a time, relative time and measurement for the first channel</translation>
        </message>
        <message>
            <source>%1 %2 ble ikke lagret: %3. Den første av dem er linje %4 i fila.</source>
            <translation>%1 %2 were not stored: %3. The first of them is line %4 of the file.</translation>
        </message>
        <message>
            <source>Antall linjer importert: </source>
            <translation>Number of lines imported: </translation>
        </message>
        <message>
            <source>Fila </source>
            <translation>The file </translation>
        </message>
        <message>
            <source> består av </source>
            <translation> holds </translation>
        </message>
        <message>
            <source> linjer. Vil du starte importen?</source>
            <translation> lines. Do you want to start the import?</translation>
        </message>
        <message>
            <source>ingen av linjene i fila kunne lagres. </source>
            <translation>none of the lines of the file could be stored. </translation>
        </message>
        <message>
            <source>
Syklusene i fila hører til forrige logg: finn antall sykluser på nytt før du lager grafer.</source>
            <translation>
The cycles in the file belong to the previous log: find the number of cycles again before you make charts.</translation>
        </message>
        <message>
            <source>Maskinen har ikke nok ledig minne.</source>
            <translation>The machine has not enough free memory.</translation>
        </message>
        <message>
            <source>CSV-filer (*.CSV)|*.CSV|ASCII-eksport (*.asc)|*.asc</source>
            <translation>CSV files (*.CSV)|*.CSV|ASCII export (*.asc)|*.asc</translation>
        </message>
        <message>
            <source>Kan ikke kopiere malen «%1»: %2</source>
            <translation>Cannot copy the template “%1”: %2</translation>
        </message>
        <message>
            <source>fila er i bruk eller skrivebeskyttet</source>
            <translation>the file is in use or write-protected</translation>
        </message>
        <message>
            <source>den ser ut som en ASCII-eksport, men linja med kolonnenavn («Time», «Time Relative [s]», …) mangler</source>
            <translation>it looks like an ASCII export, but the line of column names (“Time”, “Time Relative [s]”, …) is missing</translation>
        </message>
        <message>
            <source>den ser ut som en eksport fra restgassanalysatoren, men linja med kolonnenavn («Time», «ms», …) mangler</source>
            <translation>it looks like an export of the residual gas analyser, but the line of column names (“Time”, “ms”, …) is missing</translation>
        </message>
        <message>
            <source>den ser ut som en eksport fra restgassanalysatoren, men linja med starttidspunktet («Date», dd/mm/åååå, «Time», tt:mm:ss) mangler</source>
            <translation>it looks like an export of the residual gas analyser, but the line with the start time (“Date”, dd/mm/yyyy, “Time”, hh:mm:ss) is missing</translation>
        </message>
        <message>
            <source>Databasefeil: en blokkrad er skadet.</source>
            <translation>Database error: a row of blocks is damaged.</translation>
        </message>
        <message>
            <source>Databasefeil: linjene kom ikke i ID-rekkefølge.</source>
            <translation>Database error: the lines did not come in the order of their IDs.</translation>
        </message>
        <message>
            <source>Gjennomgangen av linjene ble avbrutt.</source>
            <translation>The walk through the lines was stopped.</translation>
        </message>
        <message>
            <source>Kan ikke lagre malen «%1».</source>
            <translation>Cannot save the template “%1”.</translation>
        </message>
        <message>
            <source>Ingen data importert</source>
            <translation>No data imported</translation>
        </message>
        <message>
            <source> poster i databasen  [Versjon: </source>
            <translation> records in the database  [Version: </translation>
        </message>
        <message>
            <source>

Passordet for databasen i «%1» passer verken til arbeidsdatabasen eller til Template.mdb. Sjekk passordet i Bremlo.ini.</source>
            <translation>

The password of the database in “%1” fits neither the working database nor Template.mdb. Check the password in Bremlo.ini.</translation>
        </message>
        <message>
            <source>

Arbeidsdatabasen kan ikke brukes. Lukk programmet, kopier Template.mdb til Data.mdb i programmappen «%1» og importer loggen på nytt.</source>
            <translation>

The working database cannot be used. Close the program, copy Template.mdb to Data.mdb in the program folder “%1” and import the log again.</translation>
        </message>
        <message>
            <source>

Kolonnelista er tom. Importer loggen på nytt, så skrives kolonnefila på nytt, eller slett fila.</source>
            <translation>

The column list is empty. Import the log again, and the column file is written anew, or delete the file.</translation>
        </message>
        <message>
            <source>Dette programmet er utviklet av %1 (%2).
For spørsmål og kommentarer, ta kontakt på '%3'</source>
            <translation>This program is developed by %1 (%2).
For questions and comments, write to '%3'</translation>
        </message>
        <message>
            <source>Bremlo er fri programvare: du kan spre og endre det på vilkårene i GNU General Public License, versjon 3 eller (om du vil) en senere versjon (GPL-3.0-or-later). Programmet leveres UTEN NOEN GARANTI. Hele lisensen står i fila LICENSE og i /usr/share/common-licenses/GPL-3.

Programmet bruker disse bibliotekene, hvert med sin lisens: Qt 6 (LGPL-3.0), QCustomPlot (GPL-3.0-or-later), SQLCipher (BSD-3-Clause) med SQLite (fritt), OpenSSL (Apache-2.0), libzip (BSD-3-Clause), pugixml (MIT), libxlsxwriter (BSD-2-Clause), GNU Scientific Library (GPL-3.0-or-later), libdeflate (MIT) og zlib (Zlib).</source>
            <translation>Bremlo is free software: you can redistribute it and change it under the terms of the GNU General Public License, version 3 or (at your option) any later version (GPL-3.0-or-later). The program comes WITHOUT ANY WARRANTY. The whole licence is in the file LICENSE and in /usr/share/common-licenses/GPL-3.

The program uses these libraries, each under its own licence: Qt 6 (LGPL-3.0), QCustomPlot (GPL-3.0-or-later), SQLCipher (BSD-3-Clause) with SQLite (public domain), OpenSSL (Apache-2.0), libzip (BSD-3-Clause), pugixml (MIT), libxlsxwriter (BSD-2-Clause), GNU Scientific Library (GPL-3.0-or-later), libdeflate (MIT) and zlib (Zlib).</translation>
        </message>
        <message>
            <source>bruk: bremlo-batch [--folder MAPPE] [--column OVERSKRIFT | --letter X] [--mode adsorpsjon|desorpsjon]
                   [--language en|nb] [--set TextN=TEKST]... KOMMANDO [valg]
kommandoer:
</source>
            <translation>usage: bremlo-batch [--folder FOLDER] [--column HEADING | --letter X] [--mode adsorpsjon|desorpsjon]
                    [--language en|nb] [--set TextN=TEXT]... COMMAND [options]
commands:
</translation>
        </message>
        <message>
            <source>%1 ikke endelig</source>
            <translation>%1 not finite</translation>
        </message>
        <message>
            <source>Bohart–Adams: %1</source>
            <translation>Bohart–Adams: %1</translation>
        </message>
        <message>
            <source>For få punkter (%1, minst %2).</source>
            <translation>Too few points (%1, at least %2).</translation>
        </message>
        <message>
            <source>Punktene eller startverdiene er ikke endelige tall.</source>
            <translation>The points or the starting values are not finite numbers.</translation>
        </message>
        <message>
            <source>Det er ikke minne nok til tilpasningen.</source>
            <translation>There is not enough memory for the fit.</translation>
        </message>
        <message>
            <source>Tilpasningen ga ingen endelige parametere.</source>
            <translation>The fit gave no finite parameters.</translation>
        </message>
        <message>
            <source>Punktene bestemmer ikke alle parameterne.</source>
            <translation>The points do not determine all the parameters.</translation>
        </message>
        <message>
            <source>Kurven går ikke fra under til over 50 % i punktene.</source>
            <translation>The curve does not go from below to above 50 % in the points.</translation>
        </message>
        <message>
            <source>Fronten har for få punkter mellom 5 % og 95 % (%1, minst %2).</source>
            <translation>The front has too few points between 5 % and 95 % (%1, at least %2).</translation>
        </message>
        <message>
            <source>Tilpasningen ga ingen stigende kurve innenfor punktene.</source>
            <translation>The fit gave no rising curve within the points.</translation>
        </message>
        <message>
            <source>Sjiktlengden, hastigheten og fødekonsentrasjonen må være over 0.</source>
            <translation>The bed length, the velocity and the feed concentration must be above 0.</translation>
        </message>
        <message>
            <source>dypp</source>
            <translation>dip</translation>
        </message>
        <message>
            <source>spylt seng</source>
            <translation>purged bed</translation>
        </message>
        <message>
            <source>støy</source>
            <translation>noise</translation>
        </message>
        <message>
            <source>massebalanse utenfor 95–105 %</source>
            <translation>mass balance outside 95–105 %</translation>
        </message>
        <message>
            <source>lese</source>
            <translation>read</translation>
        </message>
        <message>
            <source>slette</source>
            <translation>delete</translation>
        </message>
        <message>
            <source>skrive</source>
            <translation>write</translation>
        </message>
        <message>
            <source>Databasefeil</source>
            <translation>Database error</translation>
        </message>
        <message>
            <source>Denne</source>
            <translation>This one</translation>
        </message>
        <message>
            <source>Disse</source>
            <translation>These</translation>
        </message>
        <message>
            <source>erstatte</source>
            <translation>replace</translation>
        </message>
        <message>
            <source>lagre</source>
            <translation>save</translation>
        </message>
        <message>
            <source>Syklusene kan ikke følges videre, men loggen følges fortsatt. Finn syklusene med «4. Finn antall sykluser» når følgingen er stoppet.</source>
            <translation>The cycles cannot be followed further, but the log is still followed. Find the cycles with “4. Find number of cycles” once the following has stopped.</translation>
        </message>
        <message>
            <source>et tall større enn 0 og høyst 10080 (minutter)</source>
            <translation>a number greater than 0 and at most 10080 (minutes)</translation>
        </message>
        <message>
            <source>et tall</source>
            <translation>a number</translation>
        </message>
        <message>
            <source>linje eller før</source>
            <translation>linje or før</translation>
        </message>
        <message>
            <source>et tall på minst 0</source>
            <translation>a number of at least 0</translation>
        </message>
        <message>
            <source>et helt tall, minst 1</source>
            <translation>a whole number, at least 1</translation>
        </message>
        <message>
            <source>dypp eller spylt</source>
            <translation>dypp or spylt</translation>
        </message>
        <message>
            <source>tom eller en kolonnebokstav fra C til L</source>
            <translation>empty or a column letter from C to L</translation>
        </message>
        <message>
            <source>et tall over -273.15</source>
            <translation>a number above -273.15</translation>
        </message>
        <message>
            <source>et tall større enn 0</source>
            <translation>a number greater than 0</translation>
        </message>
        <message>
            <source>tom eller et tall større enn 0 (mL/min ved 0 °C og 1 atm)</source>
            <translation>empty or a number greater than 0 (mL/min at 0 °C and 1 atm)</translation>
        </message>
        <message>
            <source>tom eller et tall større enn 0 og høyst 1</source>
            <translation>empty or a number greater than 0 and at most 1</translation>
        </message>
        <message>
            <source>tom eller et tall større enn 0 (g)</source>
            <translation>empty or a number greater than 0 (g)</translation>
        </message>
        <message>
            <source>tom eller et tall på minst 0 (min)</source>
            <translation>empty or a number of at least 0 (min)</translation>
        </message>
        <message>
            <source>et tall større enn 0 (g/mol)</source>
            <translation>a number greater than 0 (g/mol)</translation>
        </message>
        <message>
            <source>tom eller et tall større enn 0 (cm)</source>
            <translation>empty or a number greater than 0 (cm)</translation>
        </message>
        <message>
            <source>tom eller et tall større enn 0 (cm/min)</source>
            <translation>empty or a number greater than 0 (cm/min)</translation>
        </message>
        <message>
            <source>linear, exponential, residual eller best</source>
            <translation>linear, exponential, residual or best</translation>
        </message>
        <message>
            <source>Linje %1 i metodefila «%2»: %3</source>
            <translation>Line %1 of the method file “%2”: %3</translation>
        </message>
        <message>
            <source>den første linja må være «%1». Er dette en metodefil fra Bremlo?</source>
            <translation>the first line must be “%1”. Is this a method file from Bremlo?</translation>
        </message>
        <message>
            <source>«%1» er ingen innstilling Bremlo kjenner. Rett linja, eller slett den.</source>
            <translation>“%1” is no setting Bremlo knows. Correct the line, or delete it.</translation>
        </message>
        <message>
            <source>%1 står allerede på linje %2. Slett den ene linja.</source>
            <translation>%1 is already on line %2. Delete one of the lines.</translation>
        </message>
        <message>
            <source>%1 må være %2, ikke «%3». Rett linja.</source>
            <translation>%1 must be %2, not “%3”. Correct the line.</translation>
        </message>
        <message>
            <source>flow, feed og mass må gis sammen, eller alle stå tomme.</source>
            <translation>flow, feed and mass must be given together, or all be empty.</translation>
        </message>
        <message>
            <source>velocity trenger bedLength.</source>
            <translation>velocity needs bedLength.</translation>
        </message>
        <message>
            <source>ingen</source>
            <translation>none</translation>
        </message>
        <message>
            <source>Analysen bruker kolonnen delt på denne, linje for linje (en inert gass som Ar eller He), så en drift i følsomheten som begge deler, faller bort</source>
            <translation>The analysis uses the column divided by this one, line by line (an inert gas such as Ar or He), so that a drift in the sensitivity both share drops out</translation>
        </message>
        <message>
            <source>Delt på kolonne</source>
            <translation>Divided by column</translation>
        </message>
        <message>
            <source>Lagre metode…</source>
            <translation>Save method…</translation>
        </message>
        <message>
            <source>Lagrer innstillingene som metodefil i Data_Bearbeidet, så en annen logg kan bearbeides likt</source>
            <translation>Saves the settings as a method file in Data_Bearbeidet, so that another log can be processed alike</translation>
        </message>
        <message>
            <source>Bruk metode…</source>
            <translation>Use method…</translation>
        </message>
        <message>
            <source>Henter alle innstillingene fra en metodefil</source>
            <translation>Takes all the settings from a method file</translation>
        </message>
        <message>
            <source>Metodefiler (*%1)|*%1</source>
            <translation>Method files (*%1)|*%1</translation>
        </message>
        <message>
            <source>cycles [--offset TEKST] [--threshold TEKST] [--gap SEKUNDER] [--no] [--method FIL] [--baseline-minutes N] [--zero V] [ANALYSEVALG]</source>
            <translation>cycles [--offset TEXT] [--threshold TEXT] [--gap SECONDS] [--no] [--method FILE] [--baseline-minutes N] [--zero V] [ANALYSIS-OPTIONS]</translation>
        </message>
        <message>
            <source>Angi navn på metoden</source>
            <translation>Give the name of the method</translation>
        </message>
        <message>
            <source>Metoden er lagret i %1</source>
            <translation>The method is saved in %1</translation>
        </message>
        <message>
            <source>Metodefil</source>
            <translation>Method file</translation>
        </message>
        <message>
            <source>Lagrer kapasitetsgrafen som figur til en artikkel: PDF, SVG eller PNG, bredde i mm og skrift i punkter</source>
            <translation>Saves the capacity chart as a figure for a paper: PDF, SVG or PNG, width in mm and text in points</translation>
        </message>
        <message>
            <source>Ingen linje i søkevinduet etter %1 og før %2</source>
            <translation>No line in the search window after %1 and before %2</translation>
        </message>
        <message>
            <source>Syklus %1: %2</source>
            <translation>Cycle %1: %2</translation>
        </message>
        <message>
            <source>Vinduet har flere enn %1 linjer: grafen i malen når bare til rad %2</source>
            <translation>The window has more than %1 lines: the chart of the template reaches only to row %2</translation>
        </message>
        <message>
            <source>%1 av %2 run ble ikke eksportert:</source>
            <translation>%1 of %2 runs were not exported:</translation>
        </message>
        <message>
            <source>
Run %1 har ikke noe snupunkt (et run på bare én linje får ikke noe).</source>
            <translation>
Run %1 has no turning point (a run of only one line gets none).</translation>
        </message>
        <message>
            <source>
Run %1 har ingen linjer i vinduet rundt snupunktet.</source>
            <translation>
Run %1 has no lines in the window around its turning point.</translation>
        </message>
        <message>
            <source>ikke nok minne.</source>
            <translation>not enough memory.</translation>
        </message>
        <message>
            <source>pakken kan ikke lages.</source>
            <translation>the package cannot be made.</translation>
        </message>
        <message>
            <source>delen %1 kan ikke kopieres.</source>
            <translation>the part %1 cannot be copied.</translation>
        </message>
        <message>
            <source>delen %1 kan ikke legges til.</source>
            <translation>the part %1 cannot be added.</translation>
        </message>
        <message>
            <source>pakken kan ikke skrives ferdig.</source>
            <translation>the package cannot be written to its end.</translation>
        </message>
        <message>
            <source>pakken kan ikke leses tilbake.</source>
            <translation>the package cannot be read back.</translation>
        </message>
        <message>
            <source>arket «%1» peker ikke på noen del.</source>
            <translation>the sheet “%1” points to no part.</translation>
        </message>
        <message>
            <source>et diagram i %1 peker ikke på noen del.</source>
            <translation>a chart in %1 points to no part.</translation>
        </message>
        <message>
            <source>delen %1 er ikke et diagram.</source>
            <translation>the part %1 is not a chart.</translation>
        </message>
        <message>
            <source>Finner ikke arbeidsboka «%1».</source>
            <translation>Cannot find the workbook “%1”.</translation>
        </message>
        <message>
            <source>Kan ikke lese arbeidsboka «%1»: %2</source>
            <translation>Cannot read the workbook “%1”: %2</translation>
        </message>
        <message>
            <source>Filen «%1» er ikke en arbeidsbok: den er ikke en zip-pakke, eller pakken er skadet.</source>
            <translation>The file “%1” is not a workbook: it is not a zip package, or the package is damaged.</translation>
        </message>
        <message>
            <source>Arbeidsboka «%1» kan ikke åpnes: delen %2 er for stor (%3 MiB, grensen er 256 MiB).</source>
            <translation>The workbook “%1” cannot be opened: the part %2 is too large (%3 MiB, the limit is 256 MiB).</translation>
        </message>
        <message>
            <source>Arbeidsboka «%1» er skadet: delen %2 mangler.</source>
            <translation>The workbook “%1” is damaged: the part %2 is missing.</translation>
        </message>
        <message>
            <source>Arbeidsboka «%1» er skadet: delen %2 kan ikke pakkes ut.</source>
            <translation>The workbook “%1” is damaged: the part %2 cannot be unpacked.</translation>
        </message>
        <message>
            <source>Arbeidsboka «%1» er skadet: delen %2 er ikke gyldig XML (%3).</source>
            <translation>The workbook “%1” is damaged: the part %2 is not valid XML (%3).</translation>
        </message>
        <message>
            <source>Arbeidsboka «%1» er skadet: %2</source>
            <translation>The workbook “%1” is damaged: %2</translation>
        </message>
        <message>
            <source>Arbeidsboka «%1» har ikke noe ark nummer %2.</source>
            <translation>The workbook “%1” has no sheet number %2.</translation>
        </message>
        <message>
            <source>Ark nummer %1 i arbeidsboka «%2» har ikke noe diagram nummer %3.</source>
            <translation>Sheet number %1 of the workbook “%2” has no chart number %3.</translation>
        </message>
        <message>
            <source>Diagrammet %1 i arbeidsboka «%2» har ingen kategoriakse å sette minimum på.</source>
            <translation>The chart %1 of the workbook “%2” has no category axis to set a minimum on.</translation>
        </message>
        <message>
            <source>Cellen i rad %1, kolonne %2 ligger utenfor det et regneark kan romme.</source>
            <translation>The cell in row %1, column %2 lies outside what a spreadsheet can hold.</translation>
        </message>
        <message>
            <source>Kan ikke lagre arbeidsboka «%1»: %2</source>
            <translation>Cannot save the workbook “%1”: %2</translation>
        </message>
        <message>
            <source>fila blir større enn disken eller systemet tillater</source>
            <translation>the file grows larger than the disk or the system allows</translation>
        </message>
        <message>
            <source>det er en mappe, ikke en fil</source>
            <translation>it is a folder, not a file</translation>
        </message>
        <message>
            <source>en del av navnet er ikke en mappe</source>
            <translation>a part of the name is not a folder</translation>
        </message>
        <message>
            <source>navnet er for langt</source>
            <translation>the name is too long</translation>
        </message>
        <message>
            <source>navnet går gjennom for mange symbolske lenker</source>
            <translation>the name goes through too many symbolic links</translation>
        </message>
        <message>
            <source>disken kunne ikke leses eller skrives</source>
            <translation>the disk could not be read or written</translation>
        </message>
        <message>
            <source>enheten eller adressen finnes ikke</source>
            <translation>the device or address does not exist</translation>
        </message>
        <message>
            <source>fila er i bruk av et program som kjører</source>
            <translation>the file is in use by a running program</translation>
        </message>
        <message>
            <source>fila eller enheten er i bruk</source>
            <translation>the file or the device is in use</translation>
        </message>
        <message>
            <source>systemet har for mange filer åpne</source>
            <translation>the system has too many files open</translation>
        </message>
        <message>
            <source>programmet har for mange filer åpne</source>
            <translation>the program has too many files open</translation>
        </message>
        <message>
            <source>maskinen har ikke nok ledig minne</source>
            <translation>the machine has not enough free memory</translation>
        </message>
        <message>
            <source>fila på nettverksdisken finnes ikke lenger</source>
            <translation>the file on the network disk no longer exists</translation>
        </message>
        <message>
            <source>fila kan ikke flyttes til en annen disk</source>
            <translation>the file cannot be moved to another disk</translation>
        </message>
        <message>
            <source>det finnes allerede en fil med det navnet</source>
            <translation>there is already a file of that name</translation>
        </message>
        <message>
            <source>databasefila er skadet</source>
            <translation>the database file is damaged</translation>
        </message>
        <message>
            <source>databasen mangler en tabell programmet trenger; den er ikke en arbeidsdatabase</source>
            <translation>the database lacks a table the program needs; it is not a working database</translation>
        </message>
        <message>
            <source>databasen mangler en kolonne programmet trenger</source>
            <translation>the database lacks a column the program needs</translation>
        </message>
        <message>
            <source>systemet meldte feilen %1</source>
            <translation>the system reported the error %1</translation>
        </message>
        <message>
            <source>Fila har %1 kanaler, og bare de %2 første ble lagret. Disse %3 ble ikke lagret: %4 og %5 andre.</source>
            <translation>The file has %1 channels, and only the first %2 were stored. These %3 were not stored: %4 and %5 others.</translation>
        </message>
        <message>
            <source>Databasefeil: kolonnen «%1» finnes ikke i databasen.</source>
            <translation>Database error: the column “%1” does not exist in the database.</translation>
        </message>
        <message>
            <source>Programmappen «%1» har verken Data.mdb eller Template.mdb. Kopier Template.mdb fra Bremlos installasjon (mappen share/bremlo) til programmappen, både som Template.mdb og som Data.mdb, og start på nytt.</source>
            <translation>The program folder “%1” has neither Data.mdb nor Template.mdb. Copy Template.mdb from Bremlo's installation (the folder share/bremlo) into the program folder, both as Template.mdb and as Data.mdb, and start again.</translation>
        </message>
        <message>
            <source>tom eller et tall på minst 0 (minutter etter loggens første linje)</source>
            <translation>empty or a number of at least 0 (minutes after the log's first line)</translation>
        </message>
        <message>
            <source>tom eller et tall større enn backgroundFrom (minutter etter loggens første linje)</source>
            <translation>empty or a number greater than backgroundFrom (minutes after the log's first line)</translation>
        </message>
        <message>
            <source>tom eller et tall større enn fragmentFrom (minutter etter loggens første linje)</source>
            <translation>empty or a number greater than fragmentFrom (minutes after the log's first line)</translation>
        </message>
        <message>
            <source>%1 og %2 må gis sammen, eller begge stå tomme.</source>
            <translation>%1 and %2 must be given together, or both be empty.</translation>
        </message>
        <message>
            <source>%1 må være større enn %2.</source>
            <translation>%1 must be greater than %2.</translation>
        </message>
        <message>
            <source>fragmentColumn, fragmentFrom og fragmentTo må gis sammen, eller alle stå tomme.</source>
            <translation>fragmentColumn, fragmentFrom and fragmentTo must be given together, or all be empty.</translation>
        </message>
        <message>
            <source>minutt %1 til %2 etter loggens første linje</source>
            <translation>minute %1 to %2 after the log's first line</translation>
        </message>
        <message>
            <source>Bakgrunnen kan ikke måles: ingen linjer med verdi fra %1.</source>
            <translation>The background cannot be measured: no lines with a value from %1.</translation>
        </message>
        <message>
            <source>Fragmentkorreksjonen kan ikke måles: ingen linjer med verdi i både kolonne %1 og %2 fra %3.</source>
            <translation>The fragment correction cannot be measured: no lines with a value in both column %1 and %2 from %3.</translation>
        </message>
        <message>
            <source>Fragmentkorreksjonen kan ikke måles: kolonne %1 er 0 i middel fra %2.</source>
            <translation>The fragment correction cannot be measured: column %1 is 0 on average from %2.</translation>
        </message>
        <message>
            <source>Bakgrunn</source>
            <translation>Background</translation>
        </message>
        <message>
            <source>middel over %1, trukket fra hver linje</source>
            <translation>mean over %1, subtracted from each line</translation>
        </message>
        <message>
            <source>Bakgrunnsnivå</source>
            <translation>Background level</translation>
        </message>
        <message>
            <source>Fragmentkorreksjon</source>
            <translation>Fragment correction</translation>
        </message>
        <message>
            <source>S′ = S − f · S(%1), f målt på ren gass over %2</source>
            <translation>S′ = S − f · S(%1), f measured on pure gas over %2</translation>
        </message>
        <message>
            <source>Fragmentfaktor f</source>
            <translation>Fragment factor f</translation>
        </message>
        <message>
            <source>
valg:
  --folder MAPPE        programmappa (ellers den programmet finner selv)
  --column OVERSKRIFT   velger kolonnen med denne overskriften i kolonnelista
  --letter X            velger kolonnen med denne bokstaven (C til L)
  --mode MODUS          adsorpsjon eller desorpsjon (desorpsjon når valget mangler)
  --language SPRÅK      en eller nb: språket i tekstene (ellers det i Bremlo.ini)
  --set TextN=TEKST     setter oppsettfeltet TextN (N fra 1 til 6) før kommandoen
  --help                viser denne teksten
  --version             viser versjonen

ANALYSEVALG for cycles og summary (ellers de i Bremlo.ini):
  --method FIL          alle innstillingene fra metodefila FIL («Lagre metode…»); de andre
                        valgene endrer dem
  --baseline-method M   linje (rett linje fra nivået før til nivået etter dyppet) eller før
  --hold-minutes T      så lenge et gjennombrudd må holde seg (1)
  --median-minutes W    bredden av den løpende medianen (1)
  --noise-depth K       et løp grunnere enn K x støyen er støy (5)
  --noise-lines N       et løp med færre linjer er støy (3)
  --gas-celsius T       gassens temperatur i strømmen (0)
  --gas-atm P           gassens trykk i atmosfærer (1)
  --shape F             dypp, eller spylt: gjennombrudd fra en spylt seng (dypp)
  --feed-minutes F      spylt seng: fødenivået over de F siste minuttene før neste løp (10)
  --carrier X           bæregassens kolonne (C til L): utløpsstrømmen fra bæregassens balanse
  --ratio-column X      kolonnen X (bokstav) som analysekolonnen deles på linje for linje
  --background-from A --background-to B
                        trekker fra middelet over minutt A til B etter loggens første linje
  --fragment-column X --fragment-from A --fragment-to B
                        fragmentkorreksjon S' = S - f * X, f målt på ren gass over minutt A til B

Hver melding, hvert spørsmål og hver inndataboks skrives til standard ut. Spørsmål
besvares med Ja og inndatabokser med forslaget, om ikke et valg svarer.

avslutningsstatus: 0 kommandoen gikk til ende, 1 feil eller en melding som stanset
den, 2 feil bruk, 3 programmet kunne ikke starte.

Se bremlo-batch(1) for mer.
</source>
            <translation>
options:
  --folder FOLDER       the program folder (otherwise the one the program finds itself)
  --column HEADING      chooses the column with this heading in the column list
  --letter X            chooses the column with this letter (C to L)
  --mode MODE           adsorpsjon or desorpsjon (desorpsjon when the option is missing)
  --language L          en or nb: the language of the texts (otherwise the one in Bremlo.ini)
  --set TextN=TEXT      sets the settings field TextN (N from 1 to 6) before the command
  --help                shows this text
  --version             shows the version

ANALYSIS-OPTIONS for cycles and summary (otherwise those in Bremlo.ini):
  --method FILE         all the settings of the method file FILE (“Save method…”); the other
                        options change them
  --baseline-method M   linje (a straight line from the level before to the level after the dip) or før
  --hold-minutes T      how long a breakthrough must hold (1)
  --median-minutes W    the width of the running median (1)
  --noise-depth K       a run shallower than K x the noise is noise (5)
  --noise-lines N       a run with fewer lines is noise (3)
  --gas-celsius T       the temperature of the gas in the flow (0)
  --gas-atm P           the pressure of the gas in atmospheres (1)
  --shape F             dypp, or spylt: breakthrough from a purged bed (dypp)
  --feed-minutes F      purged bed: the feed level over the last F minutes before the next run (10)
  --carrier X           the carrier gas column (C to L): the outlet flow from the carrier gas balance
  --ratio-column X      the column X (letter) the analysis column is divided by line by line
  --background-from A --background-to B
                        subtracts the mean over minute A to B after the log's first line
  --fragment-column X --fragment-from A --fragment-to B
                        fragment correction S' = S - f * X, f measured on pure gas over minute A to B

Every message, every question and every input box is written to standard output. Questions
are answered Yes and input boxes with their suggestion, unless an option answers them.

exit status: 0 the command ran to its end, 1 a failure or a message that stopped
it, 2 wrong usage, 3 the program could not start.

See bremlo-batch(1) for more.
</translation>
        </message>
        <message>
            <source>%1 og %2 må gis sammen</source>
            <translation>%1 and %2 must be given together</translation>
        </message>
        <message>
            <source>%1 må være minst 0 og %2 større enn den</source>
            <translation>%1 must be at least 0 and %2 greater than it</translation>
        </message>
        <message>
            <source>--fragment-column, --fragment-from og --fragment-to må gis sammen</source>
            <translation>--fragment-column, --fragment-from and --fragment-to must be given together</translation>
        </message>
        <message>
            <source>--fragment-column må være en kolonnebokstav, ikke %1</source>
            <translation>--fragment-column must be a column letter, not %1</translation>
        </message>
        <message>
            <source>Låsefila «%1» er ikke en vanlig fil, og Bremlo verken bruker eller sletter den. Når Bremlo ikke er i gang i mappen «%2», kan du slette den og starte på nytt.</source>
            <translation>The lock file “%1” is not a regular file, and Bremlo neither uses nor deletes it. When Bremlo is not running in the folder “%2”, you can delete it and start again.</translation>
        </message>
        <message>
            <source>Programmappen «%1» finnes ikke. Sjekk navnet på mappen.</source>
            <translation>The program folder “%1” does not exist. Check the name of the folder.</translation>
        </message>
        <message>
            <source>Programmappen «%1» er ikke en mappe. Sjekk navnet på mappen.</source>
            <translation>The program folder “%1” is not a folder. Check the name of the folder.</translation>
        </message>
        <message>
            <source>databasemotoren meldte en feil</source>
            <translation>the database engine reported a failure</translation>
        </message>
        <message>
            <source>Blindprøven «%1» finnes ikke i programmappen. Importer blindprøven først.</source>
            <translation>The blank “%1” does not exist in the program folder. Import the blank first.</translation>
        </message>
        <message>
            <source>Blindprøven «%1» kan ikke leses: %2</source>
            <translation>The blank “%1” cannot be read: %2</translation>
        </message>
        <message>
            <source>Blindprøven «%1» har ingen sykluser med støkiometrisk tid med søket og innstillingene til prøven.</source>
            <translation>The blank “%1” has no cycles with a stoichiometric time with the search and the settings of the sample.</translation>
        </message>
        <message>
            <source>Blindprøve</source>
            <translation>Blank</translation>
        </message>
        <message>
            <source>%1, analysert med prøvens søk og innstillinger</source>
            <translation>%1, analysed with the sample's search and settings</translation>
        </message>
        <message>
            <source>Blindprøve: t_b, middel (min)</source>
            <translation>Blank: t_b, mean (min)</translation>
        </message>
        <message>
            <source>Blindprøve: t_b, standardavvik (min)</source>
            <translation>Blank: t_b, standard deviation (min)</translation>
        </message>
        <message>
            <source>Blindprøve: antall sykluser</source>
            <translation>Blank: number of cycles</translation>
        </message>
        <message>
            <source>Importer blindprøve…</source>
            <translation>Import blank…</translation>
        </message>
        <message>
            <source>Importerer loggen fra en blindprøve (tom eller inert seng, samme strøm) til Blindprøve.mdb ved siden av databasen, og bruker dens støkiometriske tid som blindprøve for opptaket</source>
            <translation>Imports the log of a blank (an empty or inert bed, the same flow) into Blindprøve.mdb beside the database, and uses its stoichiometric time as the blank of the uptake</translation>
        </message>
        <message>
            <source>blank-import FIL</source>
            <translation>blank-import FILE</translation>
        </message>
        <message>
            <source>summary [--name TEKST] [--method FIL] [--baseline-minutes N] [--zero V] [--flow Q --feed Y --mass M [--blank T]] [--blank-log NAVN] [--bed-length L [--velocity U0]] [--molar-mass M] [--model linear|exponential|residual|best] [--cycles-ahead N] [ANALYSEVALG]</source>
            <translation>summary [--name TEXT] [--method FILE] [--baseline-minutes N] [--zero V] [--flow Q --feed Y --mass M [--blank T]] [--blank-log NAME] [--bed-length L [--velocity U0]] [--molar-mass M] [--model linear|exponential|residual|best] [--cycles-ahead N] [ANALYSIS-OPTIONS]</translation>
        </message>
        <message>
            <source>--blank-log tar et filnavn i programmappen, ikke %1</source>
            <translation>--blank-log takes a file name in the program folder, not %1</translation>
        </message>
        <message>
            <source>Tabellen har ingen linjer.</source>
            <translation>The table has no lines.</translation>
        </message>
        <message>
            <source>Blindprøven ble ikke importert: %1
Den forrige blindprøven er som før.</source>
            <translation>The blank was not imported: %1
The previous blank is as before.</translation>
        </message>
        <message>
            <source>Blindprøven er importert til %1: %2 %3.</source>
            <translation>The blank is imported into %1: %2 %3.</translation>
        </message>
        <message>
            <source>Grunnlinje ved Start</source>
            <translation>Baseline at Start</translation>
        </message>
        <message>
            <source>b(t(Start)); linje: G ved t(Start) − B/2 til Ga midt i sine B minutter; før: G</source>
            <translation>b(t(Start)); linje: G at t(Start) − B/2 to Ga in the middle of its B minutes; før: G</translation>
        </message>
        <message>
            <source>Grunnlinje ved Slutt</source>
            <translation>Baseline at End</translation>
        </message>
        <message>
            <source>b(t(Slutt))</source>
            <translation>b(t(End))</translation>
        </message>
        <message>
            <source>De nye linjene kan ikke leses: </source>
            <translation>The new lines cannot be read: </translation>
        </message>
    </context>
</TS>
