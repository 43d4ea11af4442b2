Parameter report
Device type: $$Type
Software version: $$Version
Date: $$Date

Laser
  Scan frequency: $$DECODE(LKS,3,300,4,350,5,400,6,450,7,500,8,550,9,600,:,650,;,700,<,750,=,800,$$LKS)
  Reading distance near: $$LKX  1/100mm
  Reading distance far: $$LKY  1/100mm
  Focus position: $$LKD
  Active scan lines: $$LKL  mm
  Beam blanking: $$LKB  1/100mm
  Filter level: $$LKF  mm
  Scan speed variant: $$LKV
  Dynamic rows in use: $$LKM
  Reading mode: $$LKN
  Minimum element size: $$LKO  1/10mm

Reading gate
  Trigger input: $$IF(LTI,1)on$$ELSE off$$ENDIF
  Trigger mode: $$DECODE(LTM,0,Off,1,Switch input,2,Serial command,3,Start trigger 3,4,Start trigger 4,5,Start trigger 5,6,Start trigger 6,7,Start trigger 7,8,Start trigger 8,9,Focus trigger,$$LTM)
  Reading gate time: $$LTW  ms
  Reading gate timeout: $$LTT  x 10 ms
  Trigger delay: $$LTB
  Trigger source: $$LTQ
  Trigger on falling edge: $$IF(LTL,1)on$$ELSE off$$ENDIF
  Trigger polarity: $$LTC
  Trigger hold time: $$LTZ  x 10 ms
  Start source: $$LTA
  Sensor count: $$LTS
  Stop source: $$LTE
  Reading repeats: $$LTU
  Trigger filter: $$LTF
  Gate duration: $$LTD
  Reading retries: $$LTR
  Reading time: $$LTX  x 10 ms
  Second trigger input: $$LTJ
  Trigger hold: $$LTH
  Pulse distance: $$LTK  mm
  Switch-on distance: $$LTO  mm
  Trigger pulses: $$LTN
  Switch-off distance: $$LTP  mm
  Gate start offset: $$LTV  mm
  Gate end offset: $$LTY  mm

Output condition
  Output condition: $$DECODE(SZE,0,Off,1,Good reads,2,Always,$$SZE)
  Code position: $$SZS
  Reading counter digits: $$SZI
  Counter separator: $$SZA  (character $$INDEX_CHAR(SZA,0,1))
  Verify every code: $$IF(SZV,1)on$$ELSE off$$ENDIF
  Minimum element width: $$SZD  mm
  Decoder: $$SZH
  Teach-in code: $$IF(SZT,1)on$$ELSE off$$ENDIF
  Multiple read: $$IF(SZM,1)on$$ELSE off$$ENDIF
  Code orientation: $$SZB
  Reading direction: $$SZN
  Code comparison: $$SZR
  Code gap check: $$IF(SZG,1)on$$ELSE off$$ENDIF
  Code gap: $$SZW
  Maximum code count: $$SZY
  Code distance: $$SZZ  mm
  Quality output: $$IF(SZQ,1)on$$ELSE off$$ENDIF
  Decoder quality: $$SZC
  Output filter: $$SZF  x 10
  Output mode: $$SZO
  KLARO light check: $$IF(SZL,1)on$$ELSE off$$ENDIF
  KLARO print check: $$IF(SZP,1)on$$ELSE off$$ENDIF

Host interface
  Host baud rate: $$DECODE(HSB,1,300,2,600,3,1200,4,2400,5,4800,6,9600,7,19200,8,38400,9,57600,$$HSB)
  Host data format: $$HSD
  Host stop bits: $$HSS
  Handshake: $$DECODE(HSH,00,None,01,RTS/CTS,11,XON/XOFF,$$HSH)
  Host interface type: $$HSZ
  Redundant host: $$IF(HSE,1)on$$ELSE off$$ENDIF
  Redundancy distance: $$HSF  mm
  Redundancy mode: $$HSG

Host protocol
  Protocol type: $$SPT
  Send DC1 first: $$IF(SPX,1)on$$ELSE off$$ENDIF
  Start byte received: $$SPB  (character $$INDEX_CHAR(SPB,0,1))
  Stop byte received: $$SPE  (character $$INDEX_CHAR(SPE,0,1))
  Start byte sent: $$SPF  (character $$INDEX_CHAR(SPF,0,1))
  Stop byte sent: $$SPG  (character $$INDEX_CHAR(SPG,0,1))
  Station name: $$SPN
  Header byte: $$SPH  (character $$INDEX_CHAR(SPH,0,1))
  Trailer byte: $$SPI  (character $$INDEX_CHAR(SPI,0,1))
  Special output: $$SPS
  Check sum: $$IF(SPC,1)on$$ELSE off$$ENDIF

Alignment
  Alignment offset: $$AFA  mm
  Autofocus mode: $$DECODE(AFM,0,Manual,1,Automatic,2,Mode 2,3,Focus trigger,4,Mode 4,5,Mode 5,6,Mode 6,7,Mode 7,8,Mode 8,9,Mode 9,$$AFM)
  Preferred focus: $$AFV
  Focus window: $$AFW  mm
  Background distance: $$AFZ  mm
  Focus limit low: $$AFL  mm
  Focus limit high: $$AFU  mm
  Offset high: $$AFB  mm
  Tilt low: $$AFC
  Tilt high: $$AFD
  Focus gap: $$AFG  mm

Output format
  Separator: $$TFA
  Header: $$TFC
  Terminator: $$TFT
  No-read string: $$TFS
  Reference text: $$TFQ
  Format mask: $$TFM
  Output string: $$TFP
  Element order: $$TFE
  First output element: $$DECODE_INDEX(TFE,0,0,0,Code,1,Code type,2,Code length,3,Reading counter,4,Quality,?)
  Last output element: $$INDEX(TFE,4,4)
$$CONTAINS(TFE,0)  The code itself is part of the output.$$ENDIF
  Output rules in use: $$TFI
  Output code type name: $$IF(TFY,1)on$$ELSE off$$ENDIF
  Header byte: $$TFH  (character $$INDEX_CHAR(TFH,0,1))
  Output block: $$TFB
  Fill character output: $$IF(TFF,1)on$$ELSE off$$ENDIF
  Upper case: $$TFU
  Extra field: $$TFX
  Zero fill: $$TFZ
  Delimiter mode: $$TFD
  Output delay: $$TFO
  Output width: $$TFW  mm
  Justify right: $$IF(TFJ,1)on$$ELSE off$$ENDIF
  Gap count: $$TFG
  Keep leading zeros: $$IF(TFK,1)on$$ELSE off$$ENDIF
  Output column: $$TFc
  Output digits: $$TFd
  Code length list: $$TFL

Device identity
  User text: $$DIU
  Device name: $$DIN

Ethernet
  IP address: $$ENA

Bus address
  Bus address: $$GN

Bus type
  Bus type: $$BT

Code length a
  Code active: $$IF(COaA,1)on$$ELSE off$$ENDIF
  Check digit: $$IF(COaP,1)on$$ELSE off$$ENDIF
  Minimum reads: $$COaM
  Check characters: $$COaC
  Check digit method: $$COaT
  Start and stop characters: $$IF(COaZ,1)on$$ELSE off$$ENDIF
  Blanks between characters: $$IF(COaB,1)on$$ELSE off$$ENDIF
  Start and stop type: $$IF(COaE,1)on$$ELSE off$$ENDIF
  Extended code: $$IF(COaX,1)on$$ELSE off$$ENDIF
  Transmit check digit: $$IF(COaI,1)on$$ELSE off$$ENDIF
  Narrow ratio: $$IF(COaN,1)on$$ELSE off$$ENDIF
  Decoding variant: $$COaD
  Add-on: $$COaG
  Add-on handling: $$COaH
  Expand to 13 digits: $$IF(COaK,1)on$$ELSE off$$ENDIF
  Supplement: $$COaS
  Function characters: $$COaF
  Code length: $$COaL

Code length b
  Code active: $$IF(CObA,1)on$$ELSE off$$ENDIF
  Check digit: $$IF(CObP,1)on$$ELSE off$$ENDIF
  Minimum reads: $$CObM
  Check characters: $$CObC
  Check digit method: $$CObT
  Start and stop characters: $$IF(CObZ,1)on$$ELSE off$$ENDIF
  Blanks between characters: $$IF(CObB,1)on$$ELSE off$$ENDIF
  Start and stop type: $$IF(CObE,1)on$$ELSE off$$ENDIF
  Extended code: $$IF(CObX,1)on$$ELSE off$$ENDIF
  Transmit check digit: $$IF(CObI,1)on$$ELSE off$$ENDIF
  Narrow ratio: $$IF(CObN,1)on$$ELSE off$$ENDIF
  Decoding variant: $$CObD
  Add-on: $$CObG
  Add-on handling: $$CObH
  Expand to 13 digits: $$IF(CObK,1)on$$ELSE off$$ENDIF
  Supplement: $$CObS
  Function characters: $$CObF
  Code length: $$CObL

Code length c
  Code active: $$IF(COcA,1)on$$ELSE off$$ENDIF
  Check digit: $$IF(COcP,1)on$$ELSE off$$ENDIF
  Minimum reads: $$COcM
  Check characters: $$COcC
  Check digit method: $$COcT
  Start and stop characters: $$IF(COcZ,1)on$$ELSE off$$ENDIF
  Blanks between characters: $$IF(COcB,1)on$$ELSE off$$ENDIF
  Start and stop type: $$IF(COcE,1)on$$ELSE off$$ENDIF
  Extended code: $$IF(COcX,1)on$$ELSE off$$ENDIF
  Transmit check digit: $$IF(COcI,1)on$$ELSE off$$ENDIF
  Narrow ratio: $$IF(COcN,1)on$$ELSE off$$ENDIF
  Decoding variant: $$COcD
  Add-on: $$COcG
  Add-on handling: $$COcH
  Expand to 13 digits: $$IF(COcK,1)on$$ELSE off$$ENDIF
  Supplement: $$COcS
  Function characters: $$COcF
  Code length: $$COcL

Code length d
  Code active: $$IF(COdA,1)on$$ELSE off$$ENDIF
  Check digit: $$IF(COdP,1)on$$ELSE off$$ENDIF
  Minimum reads: $$COdM
  Check characters: $$COdC
  Check digit method: $$COdT
  Start and stop characters: $$IF(COdZ,1)on$$ELSE off$$ENDIF
  Blanks between characters: $$IF(COdB,1)on$$ELSE off$$ENDIF
  Start and stop type: $$IF(COdE,1)on$$ELSE off$$ENDIF
  Extended code: $$IF(COdX,1)on$$ELSE off$$ENDIF
  Transmit check digit: $$IF(COdI,1)on$$ELSE off$$ENDIF
  Narrow ratio: $$IF(COdN,1)on$$ELSE off$$ENDIF
  Decoding variant: $$COdD
  Add-on: $$COdG
  Add-on handling: $$COdH
  Expand to 13 digits: $$IF(COdK,1)on$$ELSE off$$ENDIF
  Supplement: $$COdS
  Function characters: $$COdF
  Code length: $$COdL

Code length F
  Code active: $$IF(COFA,1)on$$ELSE off$$ENDIF
  Check digit: $$IF(COFP,1)on$$ELSE off$$ENDIF
  Minimum reads: $$COFM
  Check characters: $$COFC
  Check digit method: $$COFT
  Start and stop characters: $$IF(COFZ,1)on$$ELSE off$$ENDIF
  Blanks between characters: $$IF(COFB,1)on$$ELSE off$$ENDIF
  Start and stop type: $$IF(COFE,1)on$$ELSE off$$ENDIF
  Extended code: $$IF(COFX,1)on$$ELSE off$$ENDIF
  Transmit check digit: $$IF(COFI,1)on$$ELSE off$$ENDIF
  Narrow ratio: $$IF(COFN,1)on$$ELSE off$$ENDIF
  Decoding variant: $$COFD
  Add-on: $$COFG
  Add-on handling: $$COFH
  Expand to 13 digits: $$IF(COFK,1)on$$ELSE off$$ENDIF
  Supplement: $$COFS
  Function characters: $$COFF
  Code length: $$COFL

Code length n
  Code active: $$IF(COnA,1)on$$ELSE off$$ENDIF
  Check digit: $$IF(COnP,1)on$$ELSE off$$ENDIF
  Minimum reads: $$COnM
  Check characters: $$COnC
  Check digit method: $$COnT
  Start and stop characters: $$IF(COnZ,1)on$$ELSE off$$ENDIF
  Blanks between characters: $$IF(COnB,1)on$$ELSE off$$ENDIF
  Start and stop type: $$IF(COnE,1)on$$ELSE off$$ENDIF
  Extended code: $$IF(COnX,1)on$$ELSE off$$ENDIF
  Transmit check digit: $$IF(COnI,1)on$$ELSE off$$ENDIF
  Narrow ratio: $$IF(COnN,1)on$$ELSE off$$ENDIF
  Decoding variant: $$COnD
  Add-on: $$COnG
  Add-on handling: $$COnH
  Expand to 13 digits: $$IF(COnK,1)on$$ELSE off$$ENDIF
  Supplement: $$COnS
  Function characters: $$COnF
  Code length: $$COnL

Match codes J
  Match code: $$MJC

Match codes O
  Match code: $$MOC

Match codes 0
  Match code: $$M0C

Match codes 1
  Match code: $$M1C

Match codes 2
  Match code: $$M2C

Match codes 3
  Match code: $$M3C

Match codes 4
  Match code: $$M4C

Match codes 5
  Match code: $$M5C

Match codes 6
  Match code: $$M6C

Match settings
  Match mode: $$DECODE(MSB,0,Off,1,Match,2,Mismatch,$$MSB)

Code verification
  Code verification: $$IF(CVT,1)on$$ELSE off$$ENDIF
  Verify digits: $$IF(CVD,1)on$$ELSE off$$ENDIF
  Verify check sum: $$IF(CVC,1)on$$ELSE off$$ENDIF
  Match code active: $$IF(CVA,1)on$$ELSE off$$ENDIF
  Match code type: $$CVI
  Match filter: $$IF(CVF,1)on$$ELSE off$$ENDIF
  Output on match: $$IF(CVK,1)on$$ELSE off$$ENDIF
  Block on mismatch: $$IF(CVB,1)on$$ELSE off$$ENDIF
  Mismatch reaction: $$CVJ
  Count matches: $$IF(CVG,1)on$$ELSE off$$ENDIF
  Output on mismatch: $$IF(CVL,1)on$$ELSE off$$ENDIF
  Comparison: $$CVR

Network
  Network bus: $$DECODE(CNB,0,None,1,Bus master,2,Bus slave,$$CNB)
  Network interface: $$CNI
  CAN inputs 1 to 8: $$CNQ  (character $$INDEX_CHAR(CNQ,0,1))
  CAN inputs 9 to 16: $$CNR  (character $$INDEX_CHAR(CNR,0,1))
  CAN input mode: $$CNY
  CAN input delay: $$CNZ
  CAN baud rate: $$CNC
  CAN mode: $$CNM
  CAN termination: $$IF(CNT,1)on$$ELSE off$$ENDIF
  CAN node number: $$CNE
  CAN heartbeat: $$IF(CNO,1)on$$ELSE off$$ENDIF
  CAN polling: $$IF(CNP,1)on$$ELSE off$$ENDIF
  CAN time-out: $$CNW  x 10 ms
  Code output on CAN: $$CNX
  CAN synchronisation: $$IF(CNJ,1)on$$ELSE off$$ENDIF
  CAN slaves: $$CNN
  CAN verbose: $$IF(CNV,1)on$$ELSE off$$ENDIF
  CAN slaves in use: $$CNS
  CAN slaves sending unsolicited: $$CNU
  CAN slaves guarded: $$CNG

Device number
  Device number: $$DCN

Operating mode
  Controller link: $$DECODE(OML,0,Stand-alone,1,Controller,2,Network member,$$OML)
  Network member type: $$DECODE(OMT,0,Scanner,1,Controller,2,Gateway,$$OMT)
  Redundant distance: $$OMR  mm
  Redundant slave: $$OMS

Quick start
  Calibration distance: $$OJD  mm
  Calibration focus: $$OJF
  Calibration module: $$OJM
  Calibration height: $$OJH  mm
  Calibration width: $$OJW  mm

Permanent storage
  Parameter storage: $$DECODE(PAS,0,Ask,1,External memory,2,Internal memory,$$PAS)

Data processing b
  Start position: $$DPbX
  End position: $$DPbY
  Start pattern position: $$DPbP
  End pattern position: $$DPbQ
  Minimum length: $$DPbA
  Maximum length: $$DPbW
  Strip leading zeros: $$IF(DPbz,1)on$$ELSE off$$ENDIF
  Pad output: $$IF(DPbp,1)on$$ELSE off$$ENDIF
  Blank suppression: $$IF(DPbb,1)on$$ELSE off$$ENDIF
  Extract: $$IF(DPbe,1)on$$ELSE off$$ENDIF
  Delete: $$IF(DPbd,1)on$$ELSE off$$ENDIF
  Insert: $$IF(DPbi,1)on$$ELSE off$$ENDIF
  Output length: $$DPbL
  Replace from: $$DPbB
  Replace to: $$DPbC
  Insert position: $$DPbD
  Insert count: $$DPbE
  Field range: $$DPbG
  Justification: $$DPbJ
  Input filter: $$DECODE(DPbI,0,Horizontal,1,Vertical,2,Any,$$DPbI)
  Fill mode: $$DPbF
  Transfer mode: $$DPbT
  Header count: $$DPbH

Data processing c
  Start position: $$DPcX
  End position: $$DPcY
  Start pattern position: $$DPcP
  End pattern position: $$DPcQ
  Minimum length: $$DPcA
  Maximum length: $$DPcW
  Strip leading zeros: $$IF(DPcz,1)on$$ELSE off$$ENDIF
  Pad output: $$IF(DPcp,1)on$$ELSE off$$ENDIF
  Blank suppression: $$IF(DPcb,1)on$$ELSE off$$ENDIF
  Extract: $$IF(DPce,1)on$$ELSE off$$ENDIF
  Delete: $$IF(DPcd,1)on$$ELSE off$$ENDIF
  Insert: $$IF(DPci,1)on$$ELSE off$$ENDIF
  Output length: $$DPcL
  Replace from: $$DPcB
  Replace to: $$DPcC
  Insert position: $$DPcD
  Insert count: $$DPcE
  Field range: $$DPcG
  Justification: $$DPcJ
  Input filter: $$DECODE(DPcI,0,Horizontal,1,Vertical,2,Any,$$DPcI)
  Fill mode: $$DPcF
  Transfer mode: $$DPcT
  Header count: $$DPcH

Data processing d
  Start position: $$DPdX
  End position: $$DPdY
  Start pattern position: $$DPdP
  End pattern position: $$DPdQ
  Minimum length: $$DPdA
  Maximum length: $$DPdW
  Strip leading zeros: $$IF(DPdz,1)on$$ELSE off$$ENDIF
  Pad output: $$IF(DPdp,1)on$$ELSE off$$ENDIF
  Blank suppression: $$IF(DPdb,1)on$$ELSE off$$ENDIF
  Extract: $$IF(DPde,1)on$$ELSE off$$ENDIF
  Delete: $$IF(DPdd,1)on$$ELSE off$$ENDIF
  Insert: $$IF(DPdi,1)on$$ELSE off$$ENDIF
  Output length: $$DPdL
  Replace from: $$DPdB
  Replace to: $$DPdC
  Insert position: $$DPdD
  Insert count: $$DPdE
  Field range: $$DPdG
  Justification: $$DPdJ
  Input filter: $$DECODE(DPdI,0,Horizontal,1,Vertical,2,Any,$$DPdI)
  Fill mode: $$DPdF
  Transfer mode: $$DPdT
  Header count: $$DPdH

Auto setup w
  Code type: $$DECODE(TDwL,0,Code 2/5 interleaved,1,Code 39,2,Code 128,3,EAN/UPC,$$TDwL)
  Code length range: $$TDwB
  Code orientation: $$DECODE(TDwI,0,Horizontal,1,Vertical,2,Any,$$TDwI)
  Check digit: $$IF(TDwF,1)on$$ELSE off$$ENDIF
  Print quality check: $$IF(TDwp,1)on$$ELSE off$$ENDIF
  Transmit check digit: $$IF(TDwt,1)on$$ELSE off$$ENDIF
  Reading time: $$TDwT  ms
  Sensitivity: $$TDws
  Scan count: $$TDwS
  Code active: $$IF(TDwA,1)on$$ELSE off$$ENDIF
  Module size: $$TDwm
  Minimum module: $$TDwW
  Version check: $$IF(TDwV,1)on$$ELSE off$$ENDIF
  Contrast check: $$IF(TDwK,1)on$$ELSE off$$ENDIF
  Inverse codes: $$IF(TDwN,1)on$$ELSE off$$ENDIF
  Mirrored codes: $$IF(TDwO,1)on$$ELSE off$$ENDIF
  Perspective tolerance: $$TDwP
  Quiet zone check: $$IF(TDwQ,1)on$$ELSE off$$ENDIF
  Damage tolerance: $$TDwZ
  High density: $$IF(TDwH,1)on$$ELSE off$$ENDIF
  Unstable lighting: $$IF(TDwU,1)on$$ELSE off$$ENDIF

Auto setup v
  Code type: $$TDvL
  Code length range: $$TDvB
  Code orientation: $$TDvI
  Check digit: $$IF(TDvF,1)on$$ELSE off$$ENDIF
  Print quality check: $$IF(TDvp,1)on$$ELSE off$$ENDIF
  Transmit check digit: $$IF(TDvt,1)on$$ELSE off$$ENDIF
  Reading time: $$TDvT  ms
  Sensitivity: $$TDvs
  Scan count: $$TDvS
  Code active: $$IF(TDvA,1)on$$ELSE off$$ENDIF
  Module size: $$TDvm
  Minimum module: $$TDvW
  Version check: $$IF(TDvV,1)on$$ELSE off$$ENDIF
  Contrast check: $$IF(TDvK,1)on$$ELSE off$$ENDIF
  Inverse codes: $$IF(TDvN,1)on$$ELSE off$$ENDIF
  Mirrored codes: $$IF(TDvO,1)on$$ELSE off$$ENDIF
  Perspective tolerance: $$TDvP
  Quiet zone check: $$IF(TDvQ,1)on$$ELSE off$$ENDIF
  Damage tolerance: $$TDvZ
  High density: $$IF(TDvH,1)on$$ELSE off$$ENDIF
  Unstable lighting: $$IF(TDvU,1)on$$ELSE off$$ENDIF

Illumination
  Brightness: $$IPB
  Exposure: $$IPE
  Delay: $$IPD
  Pulse mode: $$DECODE(IPP,0,Continuous,1,Pulsed,2,Triggered,$$IPP)

Output rule 1
  Rule action: $$DECODE(CR1A,0,Pass,1,Replace,2,Suppress,$$CR1A)
  Rule target: $$DECODE(CR1B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR1B)

Output rule 2
  Rule action: $$DECODE(CR2A,0,Pass,1,Replace,2,Suppress,$$CR2A)
  Rule target: $$DECODE(CR2B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR2B)

Output rule 3
  Rule action: $$DECODE(CR3A,0,Pass,1,Replace,2,Suppress,$$CR3A)
  Rule target: $$DECODE(CR3B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR3B)

Output rule 4
  Rule action: $$DECODE(CR4A,0,Pass,1,Replace,2,Suppress,$$CR4A)
  Rule target: $$DECODE(CR4B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR4B)

Output rule 5
  Rule action: $$DECODE(CR5A,0,Pass,1,Replace,2,Suppress,$$CR5A)
  Rule target: $$DECODE(CR5B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR5B)

Output rule 6
  Rule action: $$DECODE(CR6A,0,Pass,1,Replace,2,Suppress,$$CR6A)
  Rule target: $$DECODE(CR6B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR6B)

Output rule 7
  Rule action: $$DECODE(CR7A,0,Pass,1,Replace,2,Suppress,$$CR7A)
  Rule target: $$DECODE(CR7B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR7B)

Output rule 8
  Rule action: $$DECODE(CR8A,0,Pass,1,Replace,2,Suppress,$$CR8A)
  Rule target: $$DECODE(CR8B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR8B)

Host ethernet
  IP address: $$ETI
  Gateway: $$ETG
  Subnet mask: $$ETM
  Port: $$ETP
  Address assignment: $$ETA
  Host over Ethernet: $$ETE

File transfer
  Server address: $$FTI
  File transfer: $$IF(FTE,1)on$$ELSE off$$ENDIF
  Server port: $$FTS
  Transfer mode: $$FTC
  Transfer time stamps: $$IF(FTT,1)on$$ELSE off$$ENDIF
  Transfer retry: $$IF(FTY,1)on$$ELSE off$$ENDIF

Distance configurations
  Configurations in use: $$ADA
  Assignment input 1: $$ADW
  Assignment input 2: $$ADX
  Assignment input 3: $$ADY
  Assignment input 4: $$ADZ
  Switching source: $$ADS
  Switching edge: $$ADL
  Switching delay: $$ADT  x 10
  Switch input use: $$ADF

Distance configuration 1
  Reading distance: $$A1M  mm
  Focus position: $$A1F  mm
  Scan speed variant: $$A1V
  Amplification: $$A1A
  Start of reading range: $$A1P
  End of reading range: $$A1Q
  Repetitions: $$A1R
  Code switching: $$A1S
  Contrast mode: $$A1C
  Scan window: $$A1W
  Dynamic focus: $$IF(A1D,1)on$$ELSE off$$ENDIF

Distance configuration 2
  Reading distance: $$A2M  mm
  Focus position: $$A2F  mm
  Scan speed variant: $$A2V
  Amplification: $$A2A
  Start of reading range: $$A2P
  End of reading range: $$A2Q
  Repetitions: $$A2R
  Code switching: $$IF(A2S,1)on$$ELSE off$$ENDIF
  Contrast mode: $$IF(A2C,1)on$$ELSE off$$ENDIF
  Scan window: $$A2W
  Dynamic focus: $$IF(A2D,1)on$$ELSE off$$ENDIF

Distance configuration 3
  Reading distance: $$A3M  mm
  Focus position: $$A3F  mm
  Scan speed variant: $$A3V
  Amplification: $$A3A
  Start of reading range: $$A3P
  End of reading range: $$A3Q
  Repetitions: $$A3R
  Code switching: $$A3S
  Contrast mode: $$A3C
  Scan window: $$A3W
  Dynamic focus: $$IF(A3D,1)on$$ELSE off$$ENDIF

Distance configuration 4
  Reading distance: $$A4M  mm
  Focus position: $$A4F  mm
  Scan speed variant: $$A4V
  Amplification: $$A4A
  Start of reading range: $$A4P
  End of reading range: $$A4Q
  Repetitions: $$A4R
  Code switching: $$A4S
  Contrast mode: $$A4C
  Scan window: $$A4W
  Dynamic focus: $$IF(A4D,1)on$$ELSE off$$ENDIF

Distance configuration 5
  Focus position: $$A5F  mm

Distance configuration 6
  Focus position: $$A6F  mm

Distance configuration 7
  Focus position: $$A7F  mm

Distance configuration 8
  Focus position: $$A8F  mm

Background
  Background start: $$BGA
  Background end: $$BGB
  Background curve: $$BGW
  Second curve start: $$BGC
  Second curve end: $$BGD
  Second curve: $$BGV

Code length 25 IL e
  Code active: $$IF(COeA,1)on$$ELSE off$$ENDIF
  Check digit: $$IF(COeP,1)on$$ELSE off$$ENDIF
  Minimum reads: $$COeM
  Check characters: $$COeC
  Check digit method: $$COeT
  Transmit check digit: $$IF(COeE,1)on$$ELSE off$$ENDIF
  Minimum bar count: $$COeU
  Quiet zone: $$COeV
  Bar width tolerance: $$COeW  mm
  Segment limits: $$COeR
  Segment digits: $$COeS
  Code length: $$COeL

Code length plain f
  Code active: $$IF(COfA,1)on$$ELSE off$$ENDIF
  Check digit: $$IF(COfP,1)on$$ELSE off$$ENDIF
  Minimum reads: $$COfM
  Check digit test: $$IF(COfC,1)on$$ELSE off$$ENDIF
  Decoding variant: $$COfD
  Transmit check digit: $$IF(COfI,1)on$$ELSE off$$ENDIF
  Code length: $$COfL

Code length plain i
  Code active: $$IF(COiA,1)on$$ELSE off$$ENDIF
  Check digit: $$IF(COiP,1)on$$ELSE off$$ENDIF
  Minimum reads: $$COiM
  Check digit test: $$IF(COiC,1)on$$ELSE off$$ENDIF
  Decoding variant: $$COiD
  Transmit check digit: $$IF(COiI,1)on$$ELSE off$$ENDIF
  Code length: $$COiL

Code length plain j
  Code active: $$IF(COjA,1)on$$ELSE off$$ENDIF
  Check digit: $$IF(COjP,1)on$$ELSE off$$ENDIF
  Minimum reads: $$COjM
  Check digit test: $$IF(COjC,1)on$$ELSE off$$ENDIF
  Decoding variant: $$COjD
  Transmit check digit: $$IF(COjI,1)on$$ELSE off$$ENDIF
  Code length: $$COjL

Code length plain q
  Code active: $$IF(COqA,1)on$$ELSE off$$ENDIF
  Check digit: $$IF(COqP,1)on$$ELSE off$$ENDIF
  Minimum reads: $$COqM
  Check digit test: $$IF(COqC,1)on$$ELSE off$$ENDIF
  Decoding variant: $$COqD
  Transmit check digit: $$IF(COqI,1)on$$ELSE off$$ENDIF
  Code length: $$COqL

Code pharma o
  Code active: $$IF(COoA,1)on$$ELSE off$$ENDIF
  Check digit: $$IF(COoP,1)on$$ELSE off$$ENDIF
  Minimum reads: $$COoM
  Check characters: $$COoC
  Bar width: $$COoS  1/100mm
  Reverse reading: $$IF(COoR,1)on$$ELSE off$$ENDIF
  Bar width ratio: $$COoW  mm
  Bar count: $$COoD
  Tolerance: $$COoT
  Code length: $$COoL

Code RSS r
  Code active: $$IF(COrA,1)on$$ELSE off$$ENDIF
  Code length: $$COrL

Code length 25 IL lengths e
  Length pairs: $$CEeM
  Fixed length 1: $$CEeA
  Fixed length 2: $$CEeB
  Fixed length 3: $$CEeC
  Fixed length 4: $$CEeD
  Fixed length 5: $$CEeE
  Length mode 1: $$CEea
  Length mode 2: $$CEeb
  Length mode 3: $$CEec
  Length mode 4: $$CEed
  Length mode 5: $$CEee
  Length tolerance: $$CEeR

Mounting position
  Nearest distance: $$OPA  cm
  Mounting distance: $$OPV  mm
  Mounting position X: $$OPX  mm
  Mounting position Y: $$OPY  mm
  Mounting position Z: $$OPZ  mm
  Mounting angle alpha: $$OPW
  Mounting angle beta: $$OPD
  Mounting angle gamma: $$OPG
  Object size: $$OPB  1/10mm
  Object gap: $$OPI  1/100mm
  OPC mode: $$OPM
  Light barrier: $$OPL
  Polling source: $$OPP
  Polling rate: $$OPR
  Polling filter: $$OPF

Optimization
  Optimization level: $$OIG
  Optimization on: $$IF(OIM,1)on$$ELSE off$$ENDIF

Match code entries a
  Match code on: $$IF(CaA,1)on$$ELSE off$$ENDIF
  Code type: $$CaI
  Code: $$CaC
  Filter: $$IF(CaF,1)on$$ELSE off$$ENDIF
  Output: $$IF(CaR,1)on$$ELSE off$$ENDIF
  Negated: $$IF(CaN,1)on$$ELSE off$$ENDIF

Match code entries b
  Match code on: $$IF(CbA,1)on$$ELSE off$$ENDIF
  Code type: $$CbI
  Code: $$CbC
  Filter: $$IF(CbF,1)on$$ELSE off$$ENDIF
  Output: $$IF(CbR,1)on$$ELSE off$$ENDIF
  Negated: $$IF(CbN,1)on$$ELSE off$$ENDIF

Match code entries c
  Match code on: $$IF(CcA,1)on$$ELSE off$$ENDIF
  Code type: $$CcI
  Code: $$CcC
  Filter: $$IF(CcF,1)on$$ELSE off$$ENDIF
  Output: $$IF(CcR,1)on$$ELSE off$$ENDIF
  Negated: $$IF(CcN,1)on$$ELSE off$$ENDIF

Match code entries d
  Match code on: $$IF(CdA,1)on$$ELSE off$$ENDIF
  Code type: $$CdI
  Code: $$CdC
  Filter: $$IF(CdF,1)on$$ELSE off$$ENDIF
  Output: $$IF(CdR,1)on$$ELSE off$$ENDIF
  Negated: $$IF(CdN,1)on$$ELSE off$$ENDIF

Match code entries e
  Match code on: $$IF(CeA,1)on$$ELSE off$$ENDIF
  Code type: $$CeI
  Code: $$CeC
  Filter: $$IF(CeF,1)on$$ELSE off$$ENDIF
  Output: $$IF(CeR,1)on$$ELSE off$$ENDIF
  Negated: $$IF(CeN,1)on$$ELSE off$$ENDIF

Match code entries f
  Match code on: $$IF(CfA,1)on$$ELSE off$$ENDIF
  Code type: $$CfI
  Code: $$CfC
  Filter: $$IF(CfF,1)on$$ELSE off$$ENDIF
  Output: $$IF(CfR,1)on$$ELSE off$$ENDIF
  Negated: $$IF(CfN,1)on$$ELSE off$$ENDIF

Match code entries g
  Match code on: $$IF(CgA,1)on$$ELSE off$$ENDIF
  Code type: $$CgI
  Code: $$CgC
  Filter: $$IF(CgF,1)on$$ELSE off$$ENDIF
  Output: $$IF(CgR,1)on$$ELSE off$$ENDIF
  Negated: $$IF(CgN,1)on$$ELSE off$$ENDIF

Match code entries h
  Match code on: $$IF(ChA,1)on$$ELSE off$$ENDIF
  Code type: $$ChI
  Code: $$ChC
  Filter: $$IF(ChF,1)on$$ELSE off$$ENDIF
  Output: $$IF(ChR,1)on$$ELSE off$$ENDIF
  Negated: $$IF(ChN,1)on$$ELSE off$$ENDIF

Match code entries i
  Match code on: $$IF(CiA,1)on$$ELSE off$$ENDIF
  Code type: $$CiI
  Code: $$CiC
  Filter: $$IF(CiF,1)on$$ELSE off$$ENDIF
  Output: $$IF(CiR,1)on$$ELSE off$$ENDIF
  Negated: $$IF(CiN,1)on$$ELSE off$$ENDIF

Match code entries j
  Match code on: $$IF(CjA,1)on$$ELSE off$$ENDIF
  Code type: $$CjI
  Code: $$CjC
  Filter: $$IF(CjF,1)on$$ELSE off$$ENDIF
  Output: $$IF(CjR,1)on$$ELSE off$$ENDIF
  Negated: $$IF(CjN,1)on$$ELSE off$$ENDIF

Match code value
  Match code values: $$IF(MCE,1)on$$ELSE off$$ENDIF

Match code sorting a
  Sorting mode: $$SaS
  Sorting start: $$SaL
  Sorting length: $$SaM
  Sorting output: $$SaX
  Sorting outputs on: $$SaD
  Sorting direction: $$SaR

Match code sorting b
  Sorting mode: $$SbS
  Sorting start: $$SbL
  Sorting length: $$SbM
  Sorting output: $$SbX
  Sorting outputs on: $$SbD
  Sorting direction: $$SbR

Match code sorting c
  Sorting mode: $$ScS
  Sorting start: $$ScL
  Sorting length: $$ScM
  Sorting output: $$ScX
  Sorting outputs on: $$ScD
  Sorting direction: $$ScR

Match code sorting d
  Sorting mode: $$SdS
  Sorting start: $$SdL
  Sorting length: $$SdM
  Sorting output: $$SdX
  Sorting outputs on: $$SdD
  Sorting direction: $$SdR

Match code sorting e
  Sorting mode: $$SeS
  Sorting start: $$SeL
  Sorting length: $$SeM
  Sorting output: $$SeX
  Sorting outputs on: $$SeD
  Sorting direction: $$SeR

Match code sorting f
  Sorting mode: $$SfS
  Sorting start: $$SfL
  Sorting length: $$SfM
  Sorting output: $$SfX
  Sorting outputs on: $$SfD
  Sorting direction: $$SfR

Match code sorting g
  Sorting mode: $$SgS
  Sorting start: $$SgL
  Sorting length: $$SgM
  Sorting output: $$SgX
  Sorting outputs on: $$SgD
  Sorting direction: $$SgR

Match code sorting h
  Sorting mode: $$ShS
  Sorting start: $$ShL
  Sorting length: $$ShM
  Sorting output: $$ShX
  Sorting outputs on: $$ShD
  Sorting direction: $$ShR

Match code sorting i
  Sorting mode: $$SiS
  Sorting start: $$SiL
  Sorting length: $$SiM
  Sorting output: $$SiX
  Sorting outputs on: $$SiD
  Sorting direction: $$SiR

Match code sorting j
  Sorting mode: $$SjS
  Sorting start: $$SjL
  Sorting length: $$SjM
  Sorting output: $$SjX
  Sorting outputs on: $$SjD
  Sorting direction: $$SjR

Match code sorting settings
  Sorting active: $$SXA
  Sorting method: $$SXM
  Sorting criterion: $$SXC
  Sorting size: $$SXS

Result outputs
  Output 1 function: $$DECODE(ROA,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$ROA)
  Output 2 function: $$DECODE(ROB,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$ROB)
  Output 3 function: $$DECODE(ROC,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$ROC)
  Output 4 function: $$DECODE(ROD,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$ROD)
  Output 5 function: $$DECODE(ROE,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$ROE)
  Pulse inputs: $$ROI  mm
  Output 1 inverted: $$IF(ROW,1)on$$ELSE off$$ENDIF
  Output 2 inverted: $$IF(ROX,1)on$$ELSE off$$ENDIF
  Output 3 inverted: $$IF(ROY,1)on$$ELSE off$$ENDIF
  Output 4 inverted: $$IF(ROZ,1)on$$ELSE off$$ENDIF
  Limit count: $$ROL
  Multiple read limit: $$ROO
  Reference count: $$ROr
  No-read count: $$ROs
  Debounce time: $$ROT  x 10 ms
  Trigger delay: $$ROU  x 10
  Diagnostics code: $$ROt
  Flash duration: $$ROu
  Pulse length: $$ROf

External outputs
  External outputs: $$EXI  (character $$INDEX_CHAR(EXI,0,1))
  External outputs in use: $$IF(EXX,1)on$$ELSE off$$ENDIF
  Ext. output function: $$DECODE(EXA,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$EXA)

External data string
  External string source: $$EDV
  External string length: $$EDL
  External string filler: $$EDF  (character $$INDEX_CHAR(EDF,0,1))
  String position: $$EDA
  External string end: $$EDE  (character $$INDEX_CHAR(EDE,0,1))
  QLM string start: $$EDS
  QLM string length: $$EDR

Odette 1
  Odette positions: $$O1P
  Odette length: $$O1L

Odette 2
  Odette positions: $$O2P
  Odette length: $$O2L

Odette 3
  Odette positions: $$O3P
  Odette length: $$O3L

Odette 4
  Odette positions: $$O4P
  Odette length: $$O4L

Odette 5
  Odette positions: $$O5P
  Odette length: $$O5L

Odette 6
  Odette positions: $$O6P
  Odette length: $$O6L

Odette 7
  Odette positions: $$O7P
  Odette length: $$O7L

RK 512
  RK 512 in use: $$IF(RKR,1)on$$ELSE off$$ENDIF
  RK 512 telegram: $$RKF
  RK 512 header: $$RKH
  Modbus address: $$RKI
  Modbus register: $$RKJ
  Modbus count: $$RKK
  Modbus time-out: $$RKL  ms
  Modbus retries: $$RKM
  RK 512 acknowledge: $$IF(RKA,1)on$$ELSE off$$ENDIF

Field bus
  Baud rate: $$GWF
  DeviceNet baud rate: $$GWf
  DeviceNet bus-off: $$GWb
  DeviceNet input size: $$GWe
  DeviceNet address: $$GWa
  Gateway IP address: $$GWI
  Gateway subnet mask: $$GWM
  Gateway router: $$GWG
  Gateway port: $$GWP
  Gateway second port: $$GWp
  Queue length: $$GWQ
  Gateway keep-alive: $$IF(GWT,1)on$$ELSE off$$ENDIF
  Gateway time-out: $$GWt  x 10 ms
  Gateway server mode: $$IF(GWS,1)on$$ELSE off$$ENDIF
  Gateway link: $$GWL
  Gateway negotiation: $$GWN
  Gateway output: $$GWO
  Gateway retry interval: $$GWR  x 100
  Server address: $$GWs
  Gateway DHCP: $$IF(GWD,1)on$$ELSE off$$ENDIF

Can outputs
  CAN output 1 function: $$DECODE(CQ0,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ0)
  CAN output 2 function: $$DECODE(CQ1,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ1)
  CAN output 3 function: $$DECODE(CQ2,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ2)
  CAN output 4 function: $$DECODE(CQ3,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ3)
  CAN output 5 function: $$DECODE(CQ4,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ4)
  CAN output 6 function: $$DECODE(CQ5,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ5)
  CAN output 7 function: $$DECODE(CQ6,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ6)
  CAN output 8 function: $$DECODE(CQ7,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$CQ7)

Output timing
  Timed output: $$IF(TSA,1)on$$ELSE off$$ENDIF
  Output start delay: $$TSS
  Output hold time: $$TSH  ms
  Output timing mode: $$TSF
  Output interval: $$TSI

Output extras
  Extra digits: $$ESN
  Extra separators: $$ESS
  Extra code mode: $$ESC
  Extra code type: $$IF(ESA,1)on$$ELSE off$$ENDIF
  Extra code length: $$IF(ESE,1)on$$ELSE off$$ENDIF
  Extra quality: $$IF(ESB,1)on$$ELSE off$$ENDIF
  Extra position: $$IF(ESP,1)on$$ELSE off$$ENDIF
  Extra match: $$IF(ESM,1)on$$ELSE off$$ENDIF
  Extra offset: $$ESO  mm
  Extra length: $$ESL
  Extra check: $$IF(ESK,1)on$$ELSE off$$ENDIF

Aux input
  Auxiliary baud rate: $$TIA
  Auxiliary mode: $$TII
  Auxiliary delay: $$TID

Oscillating mirror
  Mirror mode: $$SSM
  Mirror position: $$SSP
  Mirror frequency: $$SSF
  Mirror amplitude: $$SSA
  Mirror travel: $$SST
  Mirror start line: $$SSK
  Mirror end line: $$SSL
  Mirror direction: $$SSG
  Mirror brake: $$SSB

Sensor inputs 1
  Input function: $$I1M
  Input inverted: $$IF(I1I,1)on$$ELSE off$$ENDIF
  Input debounce: $$I1D
  Input sensitivity: $$I1S
  Input pull-up: $$IF(I1U,1)on$$ELSE off$$ENDIF
  Input delay: $$I1W
  Input counter: $$I1C
  Trigger function: $$I1F
  Input position: $$I1P  mm

Sensor inputs 2
  Input function: $$I2M
  Input inverted: $$IF(I2I,1)on$$ELSE off$$ENDIF
  Input debounce: $$I2D
  Input sensitivity: $$I2S
  Input pull-up: $$IF(I2U,1)on$$ELSE off$$ENDIF
  Input delay: $$I2W  x 10
  Input counter: $$I2C
  Trigger function: $$I2F
  Input position: $$I2P  mm

Sensor inputs 3
  Input function: $$I3M
  Input inverted: $$IF(I3I,1)on$$ELSE off$$ENDIF
  Input debounce: $$I3D
  Input sensitivity: $$I3S
  Input pull-up: $$IF(I3U,1)on$$ELSE off$$ENDIF
  Input delay: $$I3W
  Input counter: $$I3C
  Trigger function: $$I3F
  Input position: $$I3P  mm

Sensor inputs 4
  Input function: $$I4M
  Input inverted: $$IF(I4I,1)on$$ELSE off$$ENDIF
  Input debounce: $$I4D
  Input sensitivity: $$I4S
  Input pull-up: $$IF(I4U,1)on$$ELSE off$$ENDIF
  Input delay: $$I4W
  Input counter: $$I4C
  Trigger function: $$I4F
  Input position: $$I4P  mm

Tracking
  Tracking mode: $$TRM
  Tracking tolerance: $$TRT  mm
  Tracking front offset: $$TRF  mm
  Tracking rear offset: $$TRO  mm
  Tracking direction: $$TRR
  Tracking distance: $$TRA  mm

Conveyor
  Conveyor distance: $$KWR  mm

Sensor inputs more 5
  Trigger function: $$I5F
  Input position: $$I5P  mm

Sensor inputs more 6
  Trigger function: $$I6F
  Input position: $$I6P  mm

Sensor inputs more 7
  Trigger function: $$I7F
  Input position: $$I7P  mm

Sensor inputs more 8
  Trigger function: $$I8F
  Input position: $$I8P  mm

Sensor inputs more 9
  Trigger function: $$I9F
  Input position: $$I9P  mm

Sensor inputs more a
  Trigger function: $$IaF
  Input position: $$IaP  mm

Sensor inputs more b
  Trigger function: $$IbF
  Input position: $$IbP  mm

Reading space
  Reading space left: $$RAL  mm
  Reading space right: $$RAR  mm
  Reading space depth: $$RAD  mm
  Reading space top: $$RAT  mm

Object polling
  Polling start time: $$ODS  x 10 ms
  Polling period: $$ODP  x 10
  Polling speed: $$ODV  x 10
  Object length min: $$ODM  mm
  Object length max: $$ODR  mm
  Object gap length: $$ODL  mm
  Polling distance: $$ODD  mm
  Polling tolerance: $$ODT  mm
  Objects counted: $$ODA
  Objects missed: $$ODB
  Objects read: $$ODC
  Objects late: $$ODE

Operating data
  Identification: $$IDv  $$IDt  $$IDn  $$IDf  $$IDd  $$IDq  $$IDa  $$IDs
  Notebook: $$TXu
  Diagnostics: $$DDt  $$DDc  $$DDo  $$DDa  $$DDi  $$DDg
  Counters: $$CNh  $$CNs
  Code counters: $$CCc  $$CCg  $$CCx  $$CCm  $$CCn  $$CCy

Extra commands
$$Extras
