{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fmodern Courier;}}
\f0\fs20
\par {\b Parameter report}
\par Device type: $$Type
\par Software version: $$Version
\par Date: $$Date

\par {\b Laser}
\par   Scan frequency: $$DECODE(LKS,3,300,4,350,5,400,6,450,7,500,8,550,9,600,:,650,;,700,<,750,=,800,$$LKS)
\par   Reading distance near: $$LKX  1/100mm
\par   Reading distance far: $$LKY  1/100mm
\par   Focus position: $$LKD
\par   Active scan lines: $$LKL  mm
\par   Beam blanking: $$LKB  1/100mm
\par   Filter level: $$LKF  mm
\par   Scan speed variant: $$LKV
\par   Dynamic rows in use: $$LKM
\par   Reading mode: $$LKN
\par   Minimum element size: $$LKO  1/10mm

\par {\b Reading gate}
\par   Trigger input: $$IF(LTI,1)on$$ELSE off$$ENDIF
\par   Trigger mode: $$DECODE(LTM,0,Off,1,Switch input,2,Serial command,3,Start trigger 3,4,Start trigger 4,5,Start trigger 5,6,Start trigger 6,7,Start trigger 7,8,Start trigger 8,9,Focus trigger,$$LTM)
\par   Reading gate time: $$LTW  ms
\par   Reading gate timeout: $$LTT  x 10 ms
\par   Trigger delay: $$LTB
\par   Trigger source: $$LTQ
\par   Trigger on falling edge: $$IF(LTL,1)on$$ELSE off$$ENDIF
\par   Trigger polarity: $$LTC
\par   Trigger hold time: $$LTZ  x 10 ms
\par   Start source: $$LTA
\par   Sensor count: $$LTS
\par   Stop source: $$LTE
\par   Reading repeats: $$LTU
\par   Trigger filter: $$LTF
\par   Gate duration: $$LTD
\par   Reading retries: $$LTR
\par   Reading time: $$LTX  x 10 ms
\par   Second trigger input: $$LTJ
\par   Trigger hold: $$LTH
\par   Pulse distance: $$LTK  mm
\par   Switch-on distance: $$LTO  mm
\par   Trigger pulses: $$LTN
\par   Switch-off distance: $$LTP  mm
\par   Gate start offset: $$LTV  mm
\par   Gate end offset: $$LTY  mm

\par {\b Output condition}
\par   Output condition: $$DECODE(SZE,0,Off,1,Good reads,2,Always,$$SZE)
\par   Code position: $$SZS
\par   Reading counter digits: $$SZI
\par   Counter separator: $$SZA  (character $$INDEX_CHAR(SZA,0,1))
\par   Verify every code: $$IF(SZV,1)on$$ELSE off$$ENDIF
\par   Minimum element width: $$SZD  mm
\par   Decoder: $$SZH
\par   Teach-in code: $$IF(SZT,1)on$$ELSE off$$ENDIF
\par   Multiple read: $$IF(SZM,1)on$$ELSE off$$ENDIF
\par   Code orientation: $$SZB
\par   Reading direction: $$SZN
\par   Code comparison: $$SZR
\par   Code gap check: $$IF(SZG,1)on$$ELSE off$$ENDIF
\par   Code gap: $$SZW
\par   Maximum code count: $$SZY
\par   Code distance: $$SZZ  mm
\par   Quality output: $$IF(SZQ,1)on$$ELSE off$$ENDIF
\par   Decoder quality: $$SZC
\par   Output filter: $$SZF  x 10
\par   Output mode: $$SZO
\par   KLARO light check: $$IF(SZL,1)on$$ELSE off$$ENDIF
\par   KLARO print check: $$IF(SZP,1)on$$ELSE off$$ENDIF

\par {\b Host interface}
\par   Host baud rate: $$DECODE(HSB,1,300,2,600,3,1200,4,2400,5,4800,6,9600,7,19200,8,38400,9,57600,$$HSB)
\par   Host data format: $$HSD
\par   Host stop bits: $$HSS
\par   Handshake: $$DECODE(HSH,00,None,01,RTS/CTS,11,XON/XOFF,$$HSH)
\par   Host interface type: $$HSZ
\par   Redundant host: $$IF(HSE,1)on$$ELSE off$$ENDIF
\par   Redundancy distance: $$HSF  mm
\par   Redundancy mode: $$HSG

\par {\b Host protocol}
\par   Protocol type: $$SPT
\par   Send DC1 first: $$IF(SPX,1)on$$ELSE off$$ENDIF
\par   Start byte received: $$SPB  (character $$INDEX_CHAR(SPB,0,1))
\par   Stop byte received: $$SPE  (character $$INDEX_CHAR(SPE,0,1))
\par   Start byte sent: $$SPF  (character $$INDEX_CHAR(SPF,0,1))
\par   Stop byte sent: $$SPG  (character $$INDEX_CHAR(SPG,0,1))
\par   Station name: $$SPN
\par   Header byte: $$SPH  (character $$INDEX_CHAR(SPH,0,1))
\par   Trailer byte: $$SPI  (character $$INDEX_CHAR(SPI,0,1))
\par   Special output: $$SPS
\par   Check sum: $$IF(SPC,1)on$$ELSE off$$ENDIF

\par {\b Alignment}
\par   Alignment offset: $$AFA  mm
\par   Autofocus mode: $$DECODE(AFM,0,Manual,1,Automatic,2,Mode 2,3,Focus trigger,4,Mode 4,5,Mode 5,6,Mode 6,7,Mode 7,8,Mode 8,9,Mode 9,$$AFM)
\par   Preferred focus: $$AFV
\par   Focus window: $$AFW  mm
\par   Background distance: $$AFZ  mm
\par   Focus limit low: $$AFL  mm
\par   Focus limit high: $$AFU  mm
\par   Offset high: $$AFB  mm
\par   Tilt low: $$AFC
\par   Tilt high: $$AFD
\par   Focus gap: $$AFG  mm

\par {\b Output format}
\par   Separator: $$TFA
\par   Header: $$TFC
\par   Terminator: $$TFT
\par   No-read string: $$TFS
\par   Reference text: $$TFQ
\par   Format mask: $$TFM
\par   Output string: $$TFP
\par   Element order: $$TFE
\par   First output element: $$DECODE_INDEX(TFE,0,0,0,Code,1,Code type,2,Code length,3,Reading counter,4,Quality,?)
\par   Last output element: $$INDEX(TFE,4,4)
$$CONTAINS(TFE,0)\par   The code itself is part of the output.$$ENDIF
\par   Output rules in use: $$TFI
\par   Output code type name: $$IF(TFY,1)on$$ELSE off$$ENDIF
\par   Header byte: $$TFH  (character $$INDEX_CHAR(TFH,0,1))
\par   Output block: $$TFB
\par   Fill character output: $$IF(TFF,1)on$$ELSE off$$ENDIF
\par   Upper case: $$TFU
\par   Extra field: $$TFX
\par   Zero fill: $$TFZ
\par   Delimiter mode: $$TFD
\par   Output delay: $$TFO
\par   Output width: $$TFW  mm
\par   Justify right: $$IF(TFJ,1)on$$ELSE off$$ENDIF
\par   Gap count: $$TFG
\par   Keep leading zeros: $$IF(TFK,1)on$$ELSE off$$ENDIF
\par   Output column: $$TFc
\par   Output digits: $$TFd
\par   Code length list: $$TFL

\par {\b Device identity}
\par   User text: $$DIU
\par   Device name: $$DIN

\par {\b Ethernet}
\par   IP address: $$ENA

\par {\b Bus address}
\par   Bus address: $$GN

\par {\b Bus type}
\par   Bus type: $$BT

\par {\b Code length a}
\par   Code active: $$IF(COaA,1)on$$ELSE off$$ENDIF
\par   Check digit: $$IF(COaP,1)on$$ELSE off$$ENDIF
\par   Minimum reads: $$COaM
\par   Check characters: $$COaC
\par   Check digit method: $$COaT
\par   Start and stop characters: $$IF(COaZ,1)on$$ELSE off$$ENDIF
\par   Blanks between characters: $$IF(COaB,1)on$$ELSE off$$ENDIF
\par   Start and stop type: $$IF(COaE,1)on$$ELSE off$$ENDIF
\par   Extended code: $$IF(COaX,1)on$$ELSE off$$ENDIF
\par   Transmit check digit: $$IF(COaI,1)on$$ELSE off$$ENDIF
\par   Narrow ratio: $$IF(COaN,1)on$$ELSE off$$ENDIF
\par   Decoding variant: $$COaD
\par   Add-on: $$COaG
\par   Add-on handling: $$COaH
\par   Expand to 13 digits: $$IF(COaK,1)on$$ELSE off$$ENDIF
\par   Supplement: $$COaS
\par   Function characters: $$COaF
\par   Code length: $$COaL

\par {\b Code length b}
\par   Code active: $$IF(CObA,1)on$$ELSE off$$ENDIF
\par   Check digit: $$IF(CObP,1)on$$ELSE off$$ENDIF
\par   Minimum reads: $$CObM
\par   Check characters: $$CObC
\par   Check digit method: $$CObT
\par   Start and stop characters: $$IF(CObZ,1)on$$ELSE off$$ENDIF
\par   Blanks between characters: $$IF(CObB,1)on$$ELSE off$$ENDIF
\par   Start and stop type: $$IF(CObE,1)on$$ELSE off$$ENDIF
\par   Extended code: $$IF(CObX,1)on$$ELSE off$$ENDIF
\par   Transmit check digit: $$IF(CObI,1)on$$ELSE off$$ENDIF
\par   Narrow ratio: $$IF(CObN,1)on$$ELSE off$$ENDIF
\par   Decoding variant: $$CObD
\par   Add-on: $$CObG
\par   Add-on handling: $$CObH
\par   Expand to 13 digits: $$IF(CObK,1)on$$ELSE off$$ENDIF
\par   Supplement: $$CObS
\par   Function characters: $$CObF
\par   Code length: $$CObL

\par {\b Code length c}
\par   Code active: $$IF(COcA,1)on$$ELSE off$$ENDIF
\par   Check digit: $$IF(COcP,1)on$$ELSE off$$ENDIF
\par   Minimum reads: $$COcM
\par   Check characters: $$COcC
\par   Check digit method: $$COcT
\par   Start and stop characters: $$IF(COcZ,1)on$$ELSE off$$ENDIF
\par   Blanks between characters: $$IF(COcB,1)on$$ELSE off$$ENDIF
\par   Start and stop type: $$IF(COcE,1)on$$ELSE off$$ENDIF
\par   Extended code: $$IF(COcX,1)on$$ELSE off$$ENDIF
\par   Transmit check digit: $$IF(COcI,1)on$$ELSE off$$ENDIF
\par   Narrow ratio: $$IF(COcN,1)on$$ELSE off$$ENDIF
\par   Decoding variant: $$COcD
\par   Add-on: $$COcG
\par   Add-on handling: $$COcH
\par   Expand to 13 digits: $$IF(COcK,1)on$$ELSE off$$ENDIF
\par   Supplement: $$COcS
\par   Function characters: $$COcF
\par   Code length: $$COcL

\par {\b Code length d}
\par   Code active: $$IF(COdA,1)on$$ELSE off$$ENDIF
\par   Check digit: $$IF(COdP,1)on$$ELSE off$$ENDIF
\par   Minimum reads: $$COdM
\par   Check characters: $$COdC
\par   Check digit method: $$COdT
\par   Start and stop characters: $$IF(COdZ,1)on$$ELSE off$$ENDIF
\par   Blanks between characters: $$IF(COdB,1)on$$ELSE off$$ENDIF
\par   Start and stop type: $$IF(COdE,1)on$$ELSE off$$ENDIF
\par   Extended code: $$IF(COdX,1)on$$ELSE off$$ENDIF
\par   Transmit check digit: $$IF(COdI,1)on$$ELSE off$$ENDIF
\par   Narrow ratio: $$IF(COdN,1)on$$ELSE off$$ENDIF
\par   Decoding variant: $$COdD
\par   Add-on: $$COdG
\par   Add-on handling: $$COdH
\par   Expand to 13 digits: $$IF(COdK,1)on$$ELSE off$$ENDIF
\par   Supplement: $$COdS
\par   Function characters: $$COdF
\par   Code length: $$COdL

\par {\b Code length F}
\par   Code active: $$IF(COFA,1)on$$ELSE off$$ENDIF
\par   Check digit: $$IF(COFP,1)on$$ELSE off$$ENDIF
\par   Minimum reads: $$COFM
\par   Check characters: $$COFC
\par   Check digit method: $$COFT
\par   Start and stop characters: $$IF(COFZ,1)on$$ELSE off$$ENDIF
\par   Blanks between characters: $$IF(COFB,1)on$$ELSE off$$ENDIF
\par   Start and stop type: $$IF(COFE,1)on$$ELSE off$$ENDIF
\par   Extended code: $$IF(COFX,1)on$$ELSE off$$ENDIF
\par   Transmit check digit: $$IF(COFI,1)on$$ELSE off$$ENDIF
\par   Narrow ratio: $$IF(COFN,1)on$$ELSE off$$ENDIF
\par   Decoding variant: $$COFD
\par   Add-on: $$COFG
\par   Add-on handling: $$COFH
\par   Expand to 13 digits: $$IF(COFK,1)on$$ELSE off$$ENDIF
\par   Supplement: $$COFS
\par   Function characters: $$COFF
\par   Code length: $$COFL

\par {\b Code length n}
\par   Code active: $$IF(COnA,1)on$$ELSE off$$ENDIF
\par   Check digit: $$IF(COnP,1)on$$ELSE off$$ENDIF
\par   Minimum reads: $$COnM
\par   Check characters: $$COnC
\par   Check digit method: $$COnT
\par   Start and stop characters: $$IF(COnZ,1)on$$ELSE off$$ENDIF
\par   Blanks between characters: $$IF(COnB,1)on$$ELSE off$$ENDIF
\par   Start and stop type: $$IF(COnE,1)on$$ELSE off$$ENDIF
\par   Extended code: $$IF(COnX,1)on$$ELSE off$$ENDIF
\par   Transmit check digit: $$IF(COnI,1)on$$ELSE off$$ENDIF
\par   Narrow ratio: $$IF(COnN,1)on$$ELSE off$$ENDIF
\par   Decoding variant: $$COnD
\par   Add-on: $$COnG
\par   Add-on handling: $$COnH
\par   Expand to 13 digits: $$IF(COnK,1)on$$ELSE off$$ENDIF
\par   Supplement: $$COnS
\par   Function characters: $$COnF
\par   Code length: $$COnL

\par {\b Match codes J}
\par   Match code: $$MJC

\par {\b Match codes O}
\par   Match code: $$MOC

\par {\b Match codes 0}
\par   Match code: $$M0C

\par {\b Match codes 1}
\par   Match code: $$M1C

\par {\b Match codes 2}
\par   Match code: $$M2C

\par {\b Match codes 3}
\par   Match code: $$M3C

\par {\b Match codes 4}
\par   Match code: $$M4C

\par {\b Match codes 5}
\par   Match code: $$M5C

\par {\b Match codes 6}
\par   Match code: $$M6C

\par {\b Match settings}
\par   Match mode: $$DECODE(MSB,0,Off,1,Match,2,Mismatch,$$MSB)

\par {\b Code verification}
\par   Code verification: $$IF(CVT,1)on$$ELSE off$$ENDIF
\par   Verify digits: $$IF(CVD,1)on$$ELSE off$$ENDIF
\par   Verify check sum: $$IF(CVC,1)on$$ELSE off$$ENDIF
\par   Match code active: $$IF(CVA,1)on$$ELSE off$$ENDIF
\par   Match code type: $$CVI
\par   Match filter: $$IF(CVF,1)on$$ELSE off$$ENDIF
\par   Output on match: $$IF(CVK,1)on$$ELSE off$$ENDIF
\par   Block on mismatch: $$IF(CVB,1)on$$ELSE off$$ENDIF
\par   Mismatch reaction: $$CVJ
\par   Count matches: $$IF(CVG,1)on$$ELSE off$$ENDIF
\par   Output on mismatch: $$IF(CVL,1)on$$ELSE off$$ENDIF
\par   Comparison: $$CVR

\par {\b Network}
\par   Network bus: $$DECODE(CNB,0,None,1,Bus master,2,Bus slave,$$CNB)
\par   Network interface: $$CNI
\par   CAN inputs 1 to 8: $$CNQ  (character $$INDEX_CHAR(CNQ,0,1))
\par   CAN inputs 9 to 16: $$CNR  (character $$INDEX_CHAR(CNR,0,1))
\par   CAN input mode: $$CNY
\par   CAN input delay: $$CNZ
\par   CAN baud rate: $$CNC
\par   CAN mode: $$CNM
\par   CAN termination: $$IF(CNT,1)on$$ELSE off$$ENDIF
\par   CAN node number: $$CNE
\par   CAN heartbeat: $$IF(CNO,1)on$$ELSE off$$ENDIF
\par   CAN polling: $$IF(CNP,1)on$$ELSE off$$ENDIF
\par   CAN time-out: $$CNW  x 10 ms
\par   Code output on CAN: $$CNX
\par   CAN synchronisation: $$IF(CNJ,1)on$$ELSE off$$ENDIF
\par   CAN slaves: $$CNN
\par   CAN verbose: $$IF(CNV,1)on$$ELSE off$$ENDIF
\par   CAN slaves in use: $$CNS
\par   CAN slaves sending unsolicited: $$CNU
\par   CAN slaves guarded: $$CNG

\par {\b Device number}
\par   Device number: $$DCN

\par {\b Operating mode}
\par   Controller link: $$DECODE(OML,0,Stand-alone,1,Controller,2,Network member,$$OML)
\par   Network member type: $$DECODE(OMT,0,Scanner,1,Controller,2,Gateway,$$OMT)
\par   Redundant distance: $$OMR  mm
\par   Redundant slave: $$OMS

\par {\b Quick start}
\par   Calibration distance: $$OJD  mm
\par   Calibration focus: $$OJF
\par   Calibration module: $$OJM
\par   Calibration height: $$OJH  mm
\par   Calibration width: $$OJW  mm

\par {\b Permanent storage}
\par   Parameter storage: $$DECODE(PAS,0,Ask,1,External memory,2,Internal memory,$$PAS)

\par {\b Data processing b}
\par   Start position: $$DPbX
\par   End position: $$DPbY
\par   Start pattern position: $$DPbP
\par   End pattern position: $$DPbQ
\par   Minimum length: $$DPbA
\par   Maximum length: $$DPbW
\par   Strip leading zeros: $$IF(DPbz,1)on$$ELSE off$$ENDIF
\par   Pad output: $$IF(DPbp,1)on$$ELSE off$$ENDIF
\par   Blank suppression: $$IF(DPbb,1)on$$ELSE off$$ENDIF
\par   Extract: $$IF(DPbe,1)on$$ELSE off$$ENDIF
\par   Delete: $$IF(DPbd,1)on$$ELSE off$$ENDIF
\par   Insert: $$IF(DPbi,1)on$$ELSE off$$ENDIF
\par   Output length: $$DPbL
\par   Replace from: $$DPbB
\par   Replace to: $$DPbC
\par   Insert position: $$DPbD
\par   Insert count: $$DPbE
\par   Field range: $$DPbG
\par   Justification: $$DPbJ
\par   Input filter: $$DECODE(DPbI,0,Horizontal,1,Vertical,2,Any,$$DPbI)
\par   Fill mode: $$DPbF
\par   Transfer mode: $$DPbT
\par   Header count: $$DPbH

\par {\b Data processing c}
\par   Start position: $$DPcX
\par   End position: $$DPcY
\par   Start pattern position: $$DPcP
\par   End pattern position: $$DPcQ
\par   Minimum length: $$DPcA
\par   Maximum length: $$DPcW
\par   Strip leading zeros: $$IF(DPcz,1)on$$ELSE off$$ENDIF
\par   Pad output: $$IF(DPcp,1)on$$ELSE off$$ENDIF
\par   Blank suppression: $$IF(DPcb,1)on$$ELSE off$$ENDIF
\par   Extract: $$IF(DPce,1)on$$ELSE off$$ENDIF
\par   Delete: $$IF(DPcd,1)on$$ELSE off$$ENDIF
\par   Insert: $$IF(DPci,1)on$$ELSE off$$ENDIF
\par   Output length: $$DPcL
\par   Replace from: $$DPcB
\par   Replace to: $$DPcC
\par   Insert position: $$DPcD
\par   Insert count: $$DPcE
\par   Field range: $$DPcG
\par   Justification: $$DPcJ
\par   Input filter: $$DECODE(DPcI,0,Horizontal,1,Vertical,2,Any,$$DPcI)
\par   Fill mode: $$DPcF
\par   Transfer mode: $$DPcT
\par   Header count: $$DPcH

\par {\b Data processing d}
\par   Start position: $$DPdX
\par   End position: $$DPdY
\par   Start pattern position: $$DPdP
\par   End pattern position: $$DPdQ
\par   Minimum length: $$DPdA
\par   Maximum length: $$DPdW
\par   Strip leading zeros: $$IF(DPdz,1)on$$ELSE off$$ENDIF
\par   Pad output: $$IF(DPdp,1)on$$ELSE off$$ENDIF
\par   Blank suppression: $$IF(DPdb,1)on$$ELSE off$$ENDIF
\par   Extract: $$IF(DPde,1)on$$ELSE off$$ENDIF
\par   Delete: $$IF(DPdd,1)on$$ELSE off$$ENDIF
\par   Insert: $$IF(DPdi,1)on$$ELSE off$$ENDIF
\par   Output length: $$DPdL
\par   Replace from: $$DPdB
\par   Replace to: $$DPdC
\par   Insert position: $$DPdD
\par   Insert count: $$DPdE
\par   Field range: $$DPdG
\par   Justification: $$DPdJ
\par   Input filter: $$DECODE(DPdI,0,Horizontal,1,Vertical,2,Any,$$DPdI)
\par   Fill mode: $$DPdF
\par   Transfer mode: $$DPdT
\par   Header count: $$DPdH

\par {\b Auto setup w}
\par   Code type: $$DECODE(TDwL,0,Code 2/5 interleaved,1,Code 39,2,Code 128,3,EAN/UPC,$$TDwL)
\par   Code length range: $$TDwB
\par   Code orientation: $$DECODE(TDwI,0,Horizontal,1,Vertical,2,Any,$$TDwI)
\par   Check digit: $$IF(TDwF,1)on$$ELSE off$$ENDIF
\par   Print quality check: $$IF(TDwp,1)on$$ELSE off$$ENDIF
\par   Transmit check digit: $$IF(TDwt,1)on$$ELSE off$$ENDIF
\par   Reading time: $$TDwT  ms
\par   Sensitivity: $$TDws
\par   Scan count: $$TDwS
\par   Code active: $$IF(TDwA,1)on$$ELSE off$$ENDIF
\par   Module size: $$TDwm
\par   Minimum module: $$TDwW
\par   Version check: $$IF(TDwV,1)on$$ELSE off$$ENDIF
\par   Contrast check: $$IF(TDwK,1)on$$ELSE off$$ENDIF
\par   Inverse codes: $$IF(TDwN,1)on$$ELSE off$$ENDIF
\par   Mirrored codes: $$IF(TDwO,1)on$$ELSE off$$ENDIF
\par   Perspective tolerance: $$TDwP
\par   Quiet zone check: $$IF(TDwQ,1)on$$ELSE off$$ENDIF
\par   Damage tolerance: $$TDwZ
\par   High density: $$IF(TDwH,1)on$$ELSE off$$ENDIF
\par   Unstable lighting: $$IF(TDwU,1)on$$ELSE off$$ENDIF

\par {\b Auto setup v}
\par   Code type: $$TDvL
\par   Code length range: $$TDvB
\par   Code orientation: $$TDvI
\par   Check digit: $$IF(TDvF,1)on$$ELSE off$$ENDIF
\par   Print quality check: $$IF(TDvp,1)on$$ELSE off$$ENDIF
\par   Transmit check digit: $$IF(TDvt,1)on$$ELSE off$$ENDIF
\par   Reading time: $$TDvT  ms
\par   Sensitivity: $$TDvs
\par   Scan count: $$TDvS
\par   Code active: $$IF(TDvA,1)on$$ELSE off$$ENDIF
\par   Module size: $$TDvm
\par   Minimum module: $$TDvW
\par   Version check: $$IF(TDvV,1)on$$ELSE off$$ENDIF
\par   Contrast check: $$IF(TDvK,1)on$$ELSE off$$ENDIF
\par   Inverse codes: $$IF(TDvN,1)on$$ELSE off$$ENDIF
\par   Mirrored codes: $$IF(TDvO,1)on$$ELSE off$$ENDIF
\par   Perspective tolerance: $$TDvP
\par   Quiet zone check: $$IF(TDvQ,1)on$$ELSE off$$ENDIF
\par   Damage tolerance: $$TDvZ
\par   High density: $$IF(TDvH,1)on$$ELSE off$$ENDIF
\par   Unstable lighting: $$IF(TDvU,1)on$$ELSE off$$ENDIF

\par {\b Illumination}
\par   Brightness: $$IPB
\par   Exposure: $$IPE
\par   Delay: $$IPD
\par   Pulse mode: $$DECODE(IPP,0,Continuous,1,Pulsed,2,Triggered,$$IPP)

\par {\b Output rule 1}
\par   Rule action: $$DECODE(CR1A,0,Pass,1,Replace,2,Suppress,$$CR1A)
\par   Rule target: $$DECODE(CR1B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR1B)

\par {\b Output rule 2}
\par   Rule action: $$DECODE(CR2A,0,Pass,1,Replace,2,Suppress,$$CR2A)
\par   Rule target: $$DECODE(CR2B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR2B)

\par {\b Output rule 3}
\par   Rule action: $$DECODE(CR3A,0,Pass,1,Replace,2,Suppress,$$CR3A)
\par   Rule target: $$DECODE(CR3B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR3B)

\par {\b Output rule 4}
\par   Rule action: $$DECODE(CR4A,0,Pass,1,Replace,2,Suppress,$$CR4A)
\par   Rule target: $$DECODE(CR4B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR4B)

\par {\b Output rule 5}
\par   Rule action: $$DECODE(CR5A,0,Pass,1,Replace,2,Suppress,$$CR5A)
\par   Rule target: $$DECODE(CR5B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR5B)

\par {\b Output rule 6}
\par   Rule action: $$DECODE(CR6A,0,Pass,1,Replace,2,Suppress,$$CR6A)
\par   Rule target: $$DECODE(CR6B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR6B)

\par {\b Output rule 7}
\par   Rule action: $$DECODE(CR7A,0,Pass,1,Replace,2,Suppress,$$CR7A)
\par   Rule target: $$DECODE(CR7B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR7B)

\par {\b Output rule 8}
\par   Rule action: $$DECODE(CR8A,0,Pass,1,Replace,2,Suppress,$$CR8A)
\par   Rule target: $$DECODE(CR8B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR8B)

\par {\b Host ethernet}
\par   IP address: $$ETI
\par   Gateway: $$ETG
\par   Subnet mask: $$ETM
\par   Port: $$ETP
\par   Address assignment: $$ETA
\par   Host over Ethernet: $$ETE

\par {\b File transfer}
\par   Server address: $$FTI
\par   File transfer: $$IF(FTE,1)on$$ELSE off$$ENDIF
\par   Server port: $$FTS
\par   Transfer mode: $$FTC
\par   Transfer time stamps: $$IF(FTT,1)on$$ELSE off$$ENDIF
\par   Transfer retry: $$IF(FTY,1)on$$ELSE off$$ENDIF

\par {\b Distance configurations}
\par   Configurations in use: $$ADA
\par   Assignment input 1: $$ADW
\par   Assignment input 2: $$ADX
\par   Assignment input 3: $$ADY
\par   Assignment input 4: $$ADZ
\par   Switching source: $$ADS
\par   Switching edge: $$ADL
\par   Switching delay: $$ADT  x 10
\par   Switch input use: $$ADF

\par {\b Distance configuration 1}
\par   Reading distance: $$A1M  mm
\par   Focus position: $$A1F  mm
\par   Scan speed variant: $$A1V
\par   Amplification: $$A1A
\par   Start of reading range: $$A1P
\par   End of reading range: $$A1Q
\par   Repetitions: $$A1R
\par   Code switching: $$A1S
\par   Contrast mode: $$A1C
\par   Scan window: $$A1W
\par   Dynamic focus: $$IF(A1D,1)on$$ELSE off$$ENDIF

\par {\b Distance configuration 2}
\par   Reading distance: $$A2M  mm
\par   Focus position: $$A2F  mm
\par   Scan speed variant: $$A2V
\par   Amplification: $$A2A
\par   Start of reading range: $$A2P
\par   End of reading range: $$A2Q
\par   Repetitions: $$A2R
\par   Code switching: $$IF(A2S,1)on$$ELSE off$$ENDIF
\par   Contrast mode: $$IF(A2C,1)on$$ELSE off$$ENDIF
\par   Scan window: $$A2W
\par   Dynamic focus: $$IF(A2D,1)on$$ELSE off$$ENDIF

\par {\b Distance configuration 3}
\par   Reading distance: $$A3M  mm
\par   Focus position: $$A3F  mm
\par   Scan speed variant: $$A3V
\par   Amplification: $$A3A
\par   Start of reading range: $$A3P
\par   End of reading range: $$A3Q
\par   Repetitions: $$A3R
\par   Code switching: $$A3S
\par   Contrast mode: $$A3C
\par   Scan window: $$A3W
\par   Dynamic focus: $$IF(A3D,1)on$$ELSE off$$ENDIF

\par {\b Distance configuration 4}
\par   Reading distance: $$A4M  mm
\par   Focus position: $$A4F  mm
\par   Scan speed variant: $$A4V
\par   Amplification: $$A4A
\par   Start of reading range: $$A4P
\par   End of reading range: $$A4Q
\par   Repetitions: $$A4R
\par   Code switching: $$A4S
\par   Contrast mode: $$A4C
\par   Scan window: $$A4W
\par   Dynamic focus: $$IF(A4D,1)on$$ELSE off$$ENDIF

\par {\b Distance configuration 5}
\par   Focus position: $$A5F  mm

\par {\b Distance configuration 6}
\par   Focus position: $$A6F  mm

\par {\b Distance configuration 7}
\par   Focus position: $$A7F  mm

\par {\b Distance configuration 8}
\par   Focus position: $$A8F  mm

\par {\b Background}
\par   Background start: $$BGA
\par   Background end: $$BGB
\par   Background curve: $$BGW
\par   Second curve start: $$BGC
\par   Second curve end: $$BGD
\par   Second curve: $$BGV

\par {\b Code length 25 IL e}
\par   Code active: $$IF(COeA,1)on$$ELSE off$$ENDIF
\par   Check digit: $$IF(COeP,1)on$$ELSE off$$ENDIF
\par   Minimum reads: $$COeM
\par   Check characters: $$COeC
\par   Check digit method: $$COeT
\par   Transmit check digit: $$IF(COeE,1)on$$ELSE off$$ENDIF
\par   Minimum bar count: $$COeU
\par   Quiet zone: $$COeV
\par   Bar width tolerance: $$COeW  mm
\par   Segment limits: $$COeR
\par   Segment digits: $$COeS
\par   Code length: $$COeL

\par {\b Code length plain f}
\par   Code active: $$IF(COfA,1)on$$ELSE off$$ENDIF
\par   Check digit: $$IF(COfP,1)on$$ELSE off$$ENDIF
\par   Minimum reads: $$COfM
\par   Check digit test: $$IF(COfC,1)on$$ELSE off$$ENDIF
\par   Decoding variant: $$COfD
\par   Transmit check digit: $$IF(COfI,1)on$$ELSE off$$ENDIF
\par   Code length: $$COfL

\par {\b Code length plain i}
\par   Code active: $$IF(COiA,1)on$$ELSE off$$ENDIF
\par   Check digit: $$IF(COiP,1)on$$ELSE off$$ENDIF
\par   Minimum reads: $$COiM
\par   Check digit test: $$IF(COiC,1)on$$ELSE off$$ENDIF
\par   Decoding variant: $$COiD
\par   Transmit check digit: $$IF(COiI,1)on$$ELSE off$$ENDIF
\par   Code length: $$COiL

\par {\b Code length plain j}
\par   Code active: $$IF(COjA,1)on$$ELSE off$$ENDIF
\par   Check digit: $$IF(COjP,1)on$$ELSE off$$ENDIF
\par   Minimum reads: $$COjM
\par   Check digit test: $$IF(COjC,1)on$$ELSE off$$ENDIF
\par   Decoding variant: $$COjD
\par   Transmit check digit: $$IF(COjI,1)on$$ELSE off$$ENDIF
\par   Code length: $$COjL

\par {\b Code length plain q}
\par   Code active: $$IF(COqA,1)on$$ELSE off$$ENDIF
\par   Check digit: $$IF(COqP,1)on$$ELSE off$$ENDIF
\par   Minimum reads: $$COqM
\par   Check digit test: $$IF(COqC,1)on$$ELSE off$$ENDIF
\par   Decoding variant: $$COqD
\par   Transmit check digit: $$IF(COqI,1)on$$ELSE off$$ENDIF
\par   Code length: $$COqL

\par {\b Code pharma o}
\par   Code active: $$IF(COoA,1)on$$ELSE off$$ENDIF
\par   Check digit: $$IF(COoP,1)on$$ELSE off$$ENDIF
\par   Minimum reads: $$COoM
\par   Check characters: $$COoC
\par   Bar width: $$COoS  1/100mm
\par   Reverse reading: $$IF(COoR,1)on$$ELSE off$$ENDIF
\par   Bar width ratio: $$COoW  mm
\par   Bar count: $$COoD
\par   Tolerance: $$COoT
\par   Code length: $$COoL

\par {\b Code RSS r}
\par   Code active: $$IF(COrA,1)on$$ELSE off$$ENDIF
\par   Code length: $$COrL

\par {\b Code length 25 IL lengths e}
\par   Length pairs: $$CEeM
\par   Fixed length 1: $$CEeA
\par   Fixed length 2: $$CEeB
\par   Fixed length 3: $$CEeC
\par   Fixed length 4: $$CEeD
\par   Fixed length 5: $$CEeE
\par   Length mode 1: $$CEea
\par   Length mode 2: $$CEeb
\par   Length mode 3: $$CEec
\par   Length mode 4: $$CEed
\par   Length mode 5: $$CEee
\par   Length tolerance: $$CEeR

\par {\b Mounting position}
\par   Nearest distance: $$OPA  cm
\par   Mounting distance: $$OPV  mm
\par   Mounting position X: $$OPX  mm
\par   Mounting position Y: $$OPY  mm
\par   Mounting position Z: $$OPZ  mm
\par   Mounting angle alpha: $$OPW
\par   Mounting angle beta: $$OPD
\par   Mounting angle gamma: $$OPG
\par   Object size: $$OPB  1/10mm
\par   Object gap: $$OPI  1/100mm
\par   OPC mode: $$OPM
\par   Light barrier: $$OPL
\par   Polling source: $$OPP
\par   Polling rate: $$OPR
\par   Polling filter: $$OPF

\par {\b Optimization}
\par   Optimization level: $$OIG
\par   Optimization on: $$IF(OIM,1)on$$ELSE off$$ENDIF

\par {\b Match code entries a}
\par   Match code on: $$IF(CaA,1)on$$ELSE off$$ENDIF
\par   Code type: $$CaI
\par   Code: $$CaC
\par   Filter: $$IF(CaF,1)on$$ELSE off$$ENDIF
\par   Output: $$IF(CaR,1)on$$ELSE off$$ENDIF
\par   Negated: $$IF(CaN,1)on$$ELSE off$$ENDIF

\par {\b Match code entries b}
\par   Match code on: $$IF(CbA,1)on$$ELSE off$$ENDIF
\par   Code type: $$CbI
\par   Code: $$CbC
\par   Filter: $$IF(CbF,1)on$$ELSE off$$ENDIF
\par   Output: $$IF(CbR,1)on$$ELSE off$$ENDIF
\par   Negated: $$IF(CbN,1)on$$ELSE off$$ENDIF

\par {\b Match code entries c}
\par   Match code on: $$IF(CcA,1)on$$ELSE off$$ENDIF
\par   Code type: $$CcI
\par   Code: $$CcC
\par   Filter: $$IF(CcF,1)on$$ELSE off$$ENDIF
\par   Output: $$IF(CcR,1)on$$ELSE off$$ENDIF
\par   Negated: $$IF(CcN,1)on$$ELSE off$$ENDIF

\par {\b Match code entries d}
\par   Match code on: $$IF(CdA,1)on$$ELSE off$$ENDIF
\par   Code type: $$CdI
\par   Code: $$CdC
\par   Filter: $$IF(CdF,1)on$$ELSE off$$ENDIF
\par   Output: $$IF(CdR,1)on$$ELSE off$$ENDIF
\par   Negated: $$IF(CdN,1)on$$ELSE off$$ENDIF

\par {\b Match code entries e}
\par   Match code on: $$IF(CeA,1)on$$ELSE off$$ENDIF
\par   Code type: $$CeI
\par   Code: $$CeC
\par   Filter: $$IF(CeF,1)on$$ELSE off$$ENDIF
\par   Output: $$IF(CeR,1)on$$ELSE off$$ENDIF
\par   Negated: $$IF(CeN,1)on$$ELSE off$$ENDIF

\par {\b Match code entries f}
\par   Match code on: $$IF(CfA,1)on$$ELSE off$$ENDIF
\par   Code type: $$CfI
\par   Code: $$CfC
\par   Filter: $$IF(CfF,1)on$$ELSE off$$ENDIF
\par   Output: $$IF(CfR,1)on$$ELSE off$$ENDIF
\par   Negated: $$IF(CfN,1)on$$ELSE off$$ENDIF

\par {\b Match code entries g}
\par   Match code on: $$IF(CgA,1)on$$ELSE off$$ENDIF
\par   Code type: $$CgI
\par   Code: $$CgC
\par   Filter: $$IF(CgF,1)on$$ELSE off$$ENDIF
\par   Output: $$IF(CgR,1)on$$ELSE off$$ENDIF
\par   Negated: $$IF(CgN,1)on$$ELSE off$$ENDIF

\par {\b Match code entries h}
\par   Match code on: $$IF(ChA,1)on$$ELSE off$$ENDIF
\par   Code type: $$ChI
\par   Code: $$ChC
\par   Filter: $$IF(ChF,1)on$$ELSE off$$ENDIF
\par   Output: $$IF(ChR,1)on$$ELSE off$$ENDIF
\par   Negated: $$IF(ChN,1)on$$ELSE off$$ENDIF

\par {\b Match code entries i}
\par   Match code on: $$IF(CiA,1)on$$ELSE off$$ENDIF
\par   Code type: $$CiI
\par   Code: $$CiC
\par   Filter: $$IF(CiF,1)on$$ELSE off$$ENDIF
\par   Output: $$IF(CiR,1)on$$ELSE off$$ENDIF
\par   Negated: $$IF(CiN,1)on$$ELSE off$$ENDIF

\par {\b Match code entries j}
\par   Match code on: $$IF(CjA,1)on$$ELSE off$$ENDIF
\par   Code type: $$CjI
\par   Code: $$CjC
\par   Filter: $$IF(CjF,1)on$$ELSE off$$ENDIF
\par   Output: $$IF(CjR,1)on$$ELSE off$$ENDIF
\par   Negated: $$IF(CjN,1)on$$ELSE off$$ENDIF

\par {\b Match code value}
\par   Match code values: $$IF(MCE,1)on$$ELSE off$$ENDIF

\par {\b Match code sorting a}
\par   Sorting mode: $$SaS
\par   Sorting start: $$SaL
\par   Sorting length: $$SaM
\par   Sorting output: $$SaX
\par   Sorting outputs on: $$SaD
\par   Sorting direction: $$SaR

\par {\b Match code sorting b}
\par   Sorting mode: $$SbS
\par   Sorting start: $$SbL
\par   Sorting length: $$SbM
\par   Sorting output: $$SbX
\par   Sorting outputs on: $$SbD
\par   Sorting direction: $$SbR

\par {\b Match code sorting c}
\par   Sorting mode: $$ScS
\par   Sorting start: $$ScL
\par   Sorting length: $$ScM
\par   Sorting output: $$ScX
\par   Sorting outputs on: $$ScD
\par   Sorting direction: $$ScR

\par {\b Match code sorting d}
\par   Sorting mode: $$SdS
\par   Sorting start: $$SdL
\par   Sorting length: $$SdM
\par   Sorting output: $$SdX
\par   Sorting outputs on: $$SdD
\par   Sorting direction: $$SdR

\par {\b Match code sorting e}
\par   Sorting mode: $$SeS
\par   Sorting start: $$SeL
\par   Sorting length: $$SeM
\par   Sorting output: $$SeX
\par   Sorting outputs on: $$SeD
\par   Sorting direction: $$SeR

\par {\b Match code sorting f}
\par   Sorting mode: $$SfS
\par   Sorting start: $$SfL
\par   Sorting length: $$SfM
\par   Sorting output: $$SfX
\par   Sorting outputs on: $$SfD
\par   Sorting direction: $$SfR

\par {\b Match code sorting g}
\par   Sorting mode: $$SgS
\par   Sorting start: $$SgL
\par   Sorting length: $$SgM
\par   Sorting output: $$SgX
\par   Sorting outputs on: $$SgD
\par   Sorting direction: $$SgR

\par {\b Match code sorting h}
\par   Sorting mode: $$ShS
\par   Sorting start: $$ShL
\par   Sorting length: $$ShM
\par   Sorting output: $$ShX
\par   Sorting outputs on: $$ShD
\par   Sorting direction: $$ShR

\par {\b Match code sorting i}
\par   Sorting mode: $$SiS
\par   Sorting start: $$SiL
\par   Sorting length: $$SiM
\par   Sorting output: $$SiX
\par   Sorting outputs on: $$SiD
\par   Sorting direction: $$SiR

\par {\b Match code sorting j}
\par   Sorting mode: $$SjS
\par   Sorting start: $$SjL
\par   Sorting length: $$SjM
\par   Sorting output: $$SjX
\par   Sorting outputs on: $$SjD
\par   Sorting direction: $$SjR

\par {\b Match code sorting settings}
\par   Sorting active: $$SXA
\par   Sorting method: $$SXM
\par   Sorting criterion: $$SXC
\par   Sorting size: $$SXS

\par {\b Result outputs}
\par   Output 1 function: $$DECODE(ROA,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$ROA)
\par   Output 2 function: $$DECODE(ROB,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$ROB)
\par   Output 3 function: $$DECODE(ROC,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$ROC)
\par   Output 4 function: $$DECODE(ROD,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$ROD)
\par   Output 5 function: $$DECODE(ROE,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$ROE)
\par   Pulse inputs: $$ROI  mm
\par   Output 1 inverted: $$IF(ROW,1)on$$ELSE off$$ENDIF
\par   Output 2 inverted: $$IF(ROX,1)on$$ELSE off$$ENDIF
\par   Output 3 inverted: $$IF(ROY,1)on$$ELSE off$$ENDIF
\par   Output 4 inverted: $$IF(ROZ,1)on$$ELSE off$$ENDIF
\par   Limit count: $$ROL
\par   Multiple read limit: $$ROO
\par   Reference count: $$ROr
\par   No-read count: $$ROs
\par   Debounce time: $$ROT  x 10 ms
\par   Trigger delay: $$ROU  x 10
\par   Diagnostics code: $$ROt
\par   Flash duration: $$ROu
\par   Pulse length: $$ROf

\par {\b External outputs}
\par   External outputs: $$EXI  (character $$INDEX_CHAR(EXI,0,1))
\par   External outputs in use: $$IF(EXX,1)on$$ELSE off$$ENDIF
\par   Ext. output function: $$DECODE(EXA,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$EXA)

\par {\b External data string}
\par   External string source: $$EDV
\par   External string length: $$EDL
\par   External string filler: $$EDF  (character $$INDEX_CHAR(EDF,0,1))
\par   String position: $$EDA
\par   External string end: $$EDE  (character $$INDEX_CHAR(EDE,0,1))
\par   QLM string start: $$EDS
\par   QLM string length: $$EDR

\par {\b Odette 1}
\par   Odette positions: $$O1P
\par   Odette length: $$O1L

\par {\b Odette 2}
\par   Odette positions: $$O2P
\par   Odette length: $$O2L

\par {\b Odette 3}
\par   Odette positions: $$O3P
\par   Odette length: $$O3L

\par {\b Odette 4}
\par   Odette positions: $$O4P
\par   Odette length: $$O4L

\par {\b Odette 5}
\par   Odette positions: $$O5P
\par   Odette length: $$O5L

\par {\b Odette 6}
\par   Odette positions: $$O6P
\par   Odette length: $$O6L

\par {\b Odette 7}
\par   Odette positions: $$O7P
\par   Odette length: $$O7L

\par {\b RK 512}
\par   RK 512 in use: $$IF(RKR,1)on$$ELSE off$$ENDIF
\par   RK 512 telegram: $$RKF
\par   RK 512 header: $$RKH
\par   Modbus address: $$RKI
\par   Modbus register: $$RKJ
\par   Modbus count: $$RKK
\par   Modbus time-out: $$RKL  ms
\par   Modbus retries: $$RKM
\par   RK 512 acknowledge: $$IF(RKA,1)on$$ELSE off$$ENDIF

\par {\b Field bus}
\par   Baud rate: $$GWF
\par   DeviceNet baud rate: $$GWf
\par   DeviceNet bus-off: $$GWb
\par   DeviceNet input size: $$GWe
\par   DeviceNet address: $$GWa
\par   Gateway IP address: $$GWI
\par   Gateway subnet mask: $$GWM
\par   Gateway router: $$GWG
\par   Gateway port: $$GWP
\par   Gateway second port: $$GWp
\par   Queue length: $$GWQ
\par   Gateway keep-alive: $$IF(GWT,1)on$$ELSE off$$ENDIF
\par   Gateway time-out: $$GWt  x 10 ms
\par   Gateway server mode: $$IF(GWS,1)on$$ELSE off$$ENDIF
\par   Gateway link: $$GWL
\par   Gateway negotiation: $$GWN
\par   Gateway output: $$GWO
\par   Gateway retry interval: $$GWR  x 100
\par   Server address: $$GWs
\par   Gateway DHCP: $$IF(GWD,1)on$$ELSE off$$ENDIF

\par {\b Can outputs}
\par   CAN output 1 function: $$DECODE(CQ0,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ0)
\par   CAN output 2 function: $$DECODE(CQ1,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ1)
\par   CAN output 3 function: $$DECODE(CQ2,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ2)
\par   CAN output 4 function: $$DECODE(CQ3,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ3)
\par   CAN output 5 function: $$DECODE(CQ4,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ4)
\par   CAN output 6 function: $$DECODE(CQ5,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ5)
\par   CAN output 7 function: $$DECODE(CQ6,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ6)
\par   CAN output 8 function: $$DECODE(CQ7,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ7)

\par {\b Output timing}
\par   Timed output: $$IF(TSA,1)on$$ELSE off$$ENDIF
\par   Output start delay: $$TSS
\par   Output hold time: $$TSH  ms
\par   Output timing mode: $$TSF
\par   Output interval: $$TSI

\par {\b Output extras}
\par   Extra digits: $$ESN
\par   Extra separators: $$ESS
\par   Extra code mode: $$ESC
\par   Extra code type: $$IF(ESA,1)on$$ELSE off$$ENDIF
\par   Extra code length: $$IF(ESE,1)on$$ELSE off$$ENDIF
\par   Extra quality: $$IF(ESB,1)on$$ELSE off$$ENDIF
\par   Extra position: $$IF(ESP,1)on$$ELSE off$$ENDIF
\par   Extra match: $$IF(ESM,1)on$$ELSE off$$ENDIF
\par   Extra offset: $$ESO  mm
\par   Extra length: $$ESL
\par   Extra check: $$IF(ESK,1)on$$ELSE off$$ENDIF

\par {\b Aux input}
\par   Auxiliary baud rate: $$TIA
\par   Auxiliary mode: $$TII
\par   Auxiliary delay: $$TID

\par {\b Oscillating mirror}
\par   Mirror mode: $$SSM
\par   Mirror position: $$SSP
\par   Mirror frequency: $$SSF
\par   Mirror amplitude: $$SSA
\par   Mirror travel: $$SST
\par   Mirror start line: $$SSK
\par   Mirror end line: $$SSL
\par   Mirror direction: $$SSG
\par   Mirror brake: $$SSB

\par {\b Sensor inputs 1}
\par   Input function: $$I1M
\par   Input inverted: $$IF(I1I,1)on$$ELSE off$$ENDIF
\par   Input debounce: $$I1D
\par   Input sensitivity: $$I1S
\par   Input pull-up: $$IF(I1U,1)on$$ELSE off$$ENDIF
\par   Input delay: $$I1W
\par   Input counter: $$I1C
\par   Trigger function: $$I1F
\par   Input position: $$I1P  mm

\par {\b Sensor inputs 2}
\par   Input function: $$I2M
\par   Input inverted: $$IF(I2I,1)on$$ELSE off$$ENDIF
\par   Input debounce: $$I2D
\par   Input sensitivity: $$I2S
\par   Input pull-up: $$IF(I2U,1)on$$ELSE off$$ENDIF
\par   Input delay: $$I2W  x 10
\par   Input counter: $$I2C
\par   Trigger function: $$I2F
\par   Input position: $$I2P  mm

\par {\b Sensor inputs 3}
\par   Input function: $$I3M
\par   Input inverted: $$IF(I3I,1)on$$ELSE off$$ENDIF
\par   Input debounce: $$I3D
\par   Input sensitivity: $$I3S
\par   Input pull-up: $$IF(I3U,1)on$$ELSE off$$ENDIF
\par   Input delay: $$I3W
\par   Input counter: $$I3C
\par   Trigger function: $$I3F
\par   Input position: $$I3P  mm

\par {\b Sensor inputs 4}
\par   Input function: $$I4M
\par   Input inverted: $$IF(I4I,1)on$$ELSE off$$ENDIF
\par   Input debounce: $$I4D
\par   Input sensitivity: $$I4S
\par   Input pull-up: $$IF(I4U,1)on$$ELSE off$$ENDIF
\par   Input delay: $$I4W
\par   Input counter: $$I4C
\par   Trigger function: $$I4F
\par   Input position: $$I4P  mm

\par {\b Tracking}
\par   Tracking mode: $$TRM
\par   Tracking tolerance: $$TRT  mm
\par   Tracking front offset: $$TRF  mm
\par   Tracking rear offset: $$TRO  mm
\par   Tracking direction: $$TRR
\par   Tracking distance: $$TRA  mm

\par {\b Conveyor}
\par   Conveyor distance: $$KWR  mm

\par {\b Sensor inputs more 5}
\par   Trigger function: $$I5F
\par   Input position: $$I5P  mm

\par {\b Sensor inputs more 6}
\par   Trigger function: $$I6F
\par   Input position: $$I6P  mm

\par {\b Sensor inputs more 7}
\par   Trigger function: $$I7F
\par   Input position: $$I7P  mm

\par {\b Sensor inputs more 8}
\par   Trigger function: $$I8F
\par   Input position: $$I8P  mm

\par {\b Sensor inputs more 9}
\par   Trigger function: $$I9F
\par   Input position: $$I9P  mm

\par {\b Sensor inputs more a}
\par   Trigger function: $$IaF
\par   Input position: $$IaP  mm

\par {\b Sensor inputs more b}
\par   Trigger function: $$IbF
\par   Input position: $$IbP  mm

\par {\b Reading space}
\par   Reading space left: $$RAL  mm
\par   Reading space right: $$RAR  mm
\par   Reading space depth: $$RAD  mm
\par   Reading space top: $$RAT  mm

\par {\b Object polling}
\par   Polling start time: $$ODS  x 10 ms
\par   Polling period: $$ODP  x 10
\par   Polling speed: $$ODV  x 10
\par   Object length min: $$ODM  mm
\par   Object length max: $$ODR  mm
\par   Object gap length: $$ODL  mm
\par   Polling distance: $$ODD  mm
\par   Polling tolerance: $$ODT  mm
\par   Objects counted: $$ODA
\par   Objects missed: $$ODB
\par   Objects read: $$ODC
\par   Objects late: $$ODE

\par {\b Operating data}
\par   Identification: $$IDv  $$IDt  $$IDn  $$IDf  $$IDd  $$IDq  $$IDa  $$IDs
\par   Notebook: $$TXu
\par   Diagnostics: $$DDt  $$DDc  $$DDo  $$DDa  $$DDi  $$DDg
\par   Counters: $$CNh  $$CNs
\par   Code counters: $$CCc  $$CCg  $$CCx  $$CCm  $$CCn  $$CCy

\par {\b Extra commands}
$$Extras
}
